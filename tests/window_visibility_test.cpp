// Which of the window system's events say that the window is fully covered: only X's
// VisibilityNotify, and only its fully obscured state; a window partly seen still presents.
#include <SDL.h>
#include <SDL_syswm.h>
// X's headers define None and Bool, names that GoogleTest uses.
#undef None
#undef Bool
#include <gtest/gtest.h>

#include <optional>

#include "host/window/window_visibility.h"

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
SDL_Event x_event(int type, int visibility_state, SDL_SysWMmsg* msg) {
  *msg = SDL_SysWMmsg{};
  msg->subsystem = SDL_SYSWM_X11;
  msg->msg.x11.event.type = type;
  if (type == VisibilityNotify) msg->msg.x11.event.xvisibility.state = visibility_state;
  SDL_Event event{};
  event.type = SDL_SYSWMEVENT;
  event.syswm.msg = msg;
  return event;
}

TEST(WindowVisibility, OnlyAFullyObscuredWindowCountsAsCovered) {
  struct Case {
    const char* what;
    int type;
    int state;
    std::optional<bool> covered;
  };
  const Case cases[] = {
      {"fully obscured", VisibilityNotify, VisibilityFullyObscured, true},
      {"partly obscured", VisibilityNotify, VisibilityPartiallyObscured, false},
      {"unobscured", VisibilityNotify, VisibilityUnobscured, false},
      {"an exposure", Expose, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SDL_SysWMmsg msg;
    EXPECT_EQ(host::window::fully_covered(x_event(c.type, c.state, &msg)), c.covered) << c.what;
  }
  SDL_Event other{};
  other.type = SDL_WINDOWEVENT;
  EXPECT_EQ(host::window::fully_covered(other), std::nullopt) << "an event of SDL's own";
}
#endif

}  // namespace
