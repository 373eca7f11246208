#pragma once
// The window host's wait for its next event, which SIGHUP also ends.
//
// On X, the wait is a poll() on the X connection and on a pipe that the SIGHUP handler
// writes to, so that a hangup ends the wait at once and no other thread has to wake SDL
// (SDL would do that through a second X connection, see display_loss.h). Elsewhere it is
// SDL_WaitEventTimeout, and a hangup is seen when the wait ends for another reason.
#include <SDL.h>

class EventWait {
 public:
  // Takes SIGHUP over for the window's life.
  explicit EventWait(SDL_Window* window);
  ~EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;

  // The next event, waiting at most timeout_ms for it. False when none came in time, or
  // the wait ended for a hangup.
  bool next(SDL_Event* event, int timeout_ms);
  // Whether SIGHUP has come since the window opened.
  bool hung_up() const;

 private:
  int x_connection_ = -1;  // -1: not on X
};
