/*
 * Gets a window's native handles from SDL and accepts only an X11 answer.
 */
#include "host/window/x11_window_info.h"

namespace host::window {

bool x11_window_info(SDL_Window* window, SDL_SysWMinfo* info) {
  // SDL checks this version before filling the struct, so it is set first.
  SDL_VERSION(&info->version);
  return SDL_GetWindowWMInfo(window, info) == SDL_TRUE && info->subsystem == SDL_SYSWM_X11;
}

}  // namespace host::window
