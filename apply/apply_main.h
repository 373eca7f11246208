#pragma once

namespace apply {

// The whole run of apply, from its start to the end of the process.
void apply_main();

}  // namespace apply
