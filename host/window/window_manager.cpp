#include "host/window/window_manager.h"

#include "host/window/x11_window_info.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace host::window {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// An EWMH window manager names its check window in this property of the root window.
bool x11_window_manager_runs(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &after, &data);
  const bool runs = status == Success && data != nullptr && count == 1;
  if (data != nullptr) XFree(data);
  return runs;
}
#endif

}  // namespace

bool window_manager_runs(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  if (x11_window_info(window, &info)) return x11_window_manager_runs(info.info.x11.display);
#else
  (void)window;
#endif
  return true;  // other window systems always manage their windows
}

}  // namespace host::window
