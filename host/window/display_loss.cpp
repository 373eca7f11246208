/*
 * Turns a broken X connection and a destroyed window into two flags that the host reads.
 * watch_for_display_loss() needs the window to exist already, since it takes the display and the
 * window's id from it. From then on Xlib's handlers and the look at raw events set the flags, and
 * nothing here clears them again. Where the window is not on X, both stay false.
 */
#include "host/window/display_loss.h"

#include <atomic>

#include "host/window/x11_window_info.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace host::window {

namespace {

std::atomic<bool> lost{false};
std::atomic<bool> destroyed{false};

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

::Window watched_window = 0;
XErrorHandler earlier_error_handler = nullptr;

int note_error(::Display* display, XErrorEvent* error) {
  // Both codes count because a drawing request names the window as a drawable. The resource id
  // must match too, so that the same error about another window goes on to the earlier handler.
  const bool gone_window = error->error_code == BadWindow || error->error_code == BadDrawable;
  if (gone_window && watched_window != 0 && error->resourceid == watched_window) {
    destroyed = true;
    return 0;
  }
  return earlier_error_handler != nullptr ? earlier_error_handler(display, error) : 0;
}
#endif

}  // namespace

void watch_for_display_loss(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  if (!x11_window_info(window, &info)) return;
  XSetIOErrorHandler(note_io_error);
  XSetIOErrorExitHandler(info.info.x11.display, keep_running, nullptr);
  // Set before the error handler goes in, which matches nothing while this is 0.
  watched_window = info.info.x11.window;
  earlier_error_handler = XSetErrorHandler(note_error);
  // SDL leaves these raw events off by default; without this no DestroyNotify would reach
  // note_window_system_event().
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
  (void)window;
#endif
}

void note_window_system_event(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type == DestroyNotify && watched_window != 0 && x.xdestroywindow.window == watched_window)
    destroyed = true;
#else
  (void)event;
#endif
}

bool window_destroyed() {
  return destroyed;
}

bool display_lost() {
  return lost;
}

}  // namespace host::window
