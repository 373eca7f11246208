#pragma once
// Ctrl+F5: the picture shown, saved as the headless runner's shots are.
#include "pc/vga.h"

namespace host::window {

// Saves the picture as a new PROGRAM-NNNN.png in the current directory (the one the
// program was started from) and says where, or why not, on standard error.
void save_screenshot(const char* program, const vpc::Picture& picture);

}  // namespace host::window
