#pragma once
// The X side of a window, for what SDL does not ask X itself: its connection and window.
#include <SDL.h>
#include <SDL_syswm.h>

namespace host::window {

// Fills *info and returns true when the window is on X11; false on another window system
// or when SDL cannot say.
bool x11_window_info(SDL_Window* window, SDL_SysWMinfo* info);

}  // namespace host::window
