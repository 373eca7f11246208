#include "host/window/display_loss.h"

#include <atomic>

#include "host/window/x11_window_info.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace {

std::atomic<bool> lost{false};

#if defined(SDL_VIDEO_DRIVER_X11)
int note_io_error(::Display*) {
  lost = true;
  return 0;
}

void keep_running(::Display* display, void*) {
  lost = true;
  // Xlib takes the display's user lock for the exit it expects; no thread is to wait on it.
  XUnlockDisplay(display);
}
#endif

}  // namespace

void watch_for_display_loss(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  if (!x11_window_info(window, &info)) return;
  XSetIOErrorHandler(note_io_error);
  XSetIOErrorExitHandler(info.info.x11.display, keep_running, nullptr);
#else
  (void)window;
#endif
}

bool display_lost() {
  return lost;
}
