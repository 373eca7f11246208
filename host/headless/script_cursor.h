#pragma once
#include <cstddef>
#include <vector>

#include "host/headless/script.h"

namespace host::headless {

// Walks a parsed script one simple step at a time (wait, down, up, shot, close): a tap
// step gives down, wait, up for each of its keys in turn.
class ScriptCursor {
 public:
  explicit ScriptCursor(const std::vector<ScriptStep>& script) : script_(script) {}

  bool done() const { return step_ == script_.size(); }
  // The next simple step. Precondition: !done().
  ScriptStep next();
  // The first line whose key press, shot or close has not been taken (0: none); the
  // release and wait that finish a tap already begun do not count.
  int first_line_left() const;

 private:
  enum Phase { kPress, kHold, kRelease };

  const std::vector<ScriptStep>& script_;
  size_t step_ = 0;
  size_t key_ = 0;        // in a tap step: the key whose tap is under way or next
  Phase phase_ = kPress;  // what of that tap comes next
};

}  // namespace host::headless
