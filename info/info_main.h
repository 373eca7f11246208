#pragma once

namespace info {

// The whole run of info, from its start to the end of the process.
void info_main();

}  // namespace info
