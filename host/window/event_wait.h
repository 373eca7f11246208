#pragma once
// The window host's wait for its next event, which SIGHUP, SIGINT and SIGTERM also end:
// each asks the window to close.
//
// On X, the wait is a poll() on the X connection and on a pipe that the signals' handler
// writes to, so that a signal ends the wait at once, even one that comes just before it,
// and no other thread has to wake SDL (SDL would do that through a second X connection,
// see display_loss.h). Elsewhere it is SDL_WaitEventTimeout, and a signal is seen when the
// wait ends for another reason.
#include <SDL.h>

namespace host::window {

class EventWait {
 public:
  // Takes the signals over for the window's life, from SDL's own handlers of two of them.
  explicit EventWait(SDL_Window* window);
  ~EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;

  // The next event, waiting at most timeout_ms for it. False when none came in time, or
  // the wait ended for a signal.
  bool next(SDL_Event* event, int timeout_ms);
  // Whether one of the signals has come since the window opened.
  bool close_signalled() const;

 private:
  int x_connection_ = -1;  // -1: not on X
};

}  // namespace host::window
