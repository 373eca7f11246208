#pragma once
// How long a key press takes to reach the screen: from the window's handling of the key
// to the end of the present that shows the picture it changed, and how long the key
// waited in SDL's event queue before that. One key is timed at a time; a key that changes
// nothing the window shows is dropped without a report. Reports go to `out`, one line
// each, when the trace is on.
#include <cstdint>
#include <cstdio>

#include "pc/time.h"

namespace host::window {

class LatencyTrace {
 public:
  explicit LatencyTrace(bool on, std::FILE* out = stderr) : on_(on), out_(out) {}

  // A key press for the program, handled at `now` after `queued_ms` in SDL's queue.
  void key_pressed(vpc::Time now, uint32_t queued_ms);
  // A new picture has been presented at `now`: the timed key's, if one is timed.
  void picture_shown(vpc::Time now);
  // The program took the key and showed nothing new.
  void no_new_picture() { timing_ = false; }

 private:
  bool on_;
  std::FILE* out_;
  bool timing_ = false;
  vpc::Time pressed_at_ = 0;
  uint32_t queued_ms_ = 0;
};

}  // namespace host::window
