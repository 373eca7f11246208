/*
 * Asks the X server for visibility events on the window and reads them back out of SDL's event
 * stream. watch_visibility has to run first, as it both selects the events and lets SDL deliver
 * them.
 */
#include "host/window/window_visibility.h"

#include <SDL_syswm.h>

#include "host/window/x11_window_info.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace host::window {

void watch_visibility(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  if (!x11_window_info(window, &info)) return;
  ::Display* display = info.info.x11.display;
  const Window x_window = info.info.x11.window;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, x_window, &attributes) == 0) return;
  // SDL's own selection stays; this client's mask is replaced as a whole.
  XSelectInput(display, x_window, attributes.your_event_mask | VisibilityChangeMask);
  // SDL leaves this event type off by default, so without this line the notices would never reach
  // the event queue.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
  (void)window;
#endif
}

std::optional<bool> fully_covered(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return std::nullopt;
  // The x11 member of the message union is valid only after the subsystem check above.
  const XEvent& x_event = event.syswm.msg->msg.x11.event;
  if (x_event.type != VisibilityNotify) return std::nullopt;
  // A partly covered window counts as visible, so it gives false.
  return x_event.xvisibility.state == VisibilityFullyObscured;
#else
  (void)event;
  return std::nullopt;
#endif
}

}  // namespace host::window
