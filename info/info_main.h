#pragma once

namespace info {

// The whole run of info, from its start to the end of the process.
void info_main();

// The page on the screen, 1 to 8: the last one a turn ended on.
int shown_page();

}  // namespace info
