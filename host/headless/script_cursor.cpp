/*
 * Hands out a parsed script one step at a time and expands a tap line only as it is reached. The
 * position is a step, a key within it and a phase of that key's tap; the release is what moves on
 * to the next key or, after the last one, the next step.
 */
#include "host/headless/script_cursor.h"

namespace host::headless {

ScriptStep ScriptCursor::next() {
  const ScriptStep& step = script_[step_];
  if (step.kind != ScriptStep::Kind::kTaps) {
    ++step_;
    return step;
  }
  ScriptStep simple{ScriptStep::Kind::kDown, step.line, 0, step.keys[key_], {}, {}};
  switch (phase_) {
    case kPress:
      phase_ = kHold;
      break;
    case kHold:
      simple.kind = ScriptStep::Kind::kWait;
      simple.ticks = kTapTicks;
      simple.key = {};
      phase_ = kRelease;
      break;
    case kRelease:
      simple.kind = ScriptStep::Kind::kUp;
      phase_ = kPress;
      if (++key_ == step.keys.size()) {
        key_ = 0;
        ++step_;
      }
      break;
  }
  return simple;
}

int ScriptCursor::first_line_left() const {
  size_t i = step_;
  // With keys a and b, the line stops counting as left once b has been pressed, even if its
  // release is still to come.
  if (i < script_.size() && script_[i].kind == ScriptStep::Kind::kTaps) {
    // A key of this line still to be pressed: this one, or one after it.
    if (phase_ == kPress || key_ + 1 < script_[i].keys.size()) return script_[i].line;
    ++i;
  }
  for (; i < script_.size(); ++i)
    if (script_[i].kind != ScriptStep::Kind::kWait && script_[i].kind != ScriptStep::Kind::kUp)
      return script_[i].line;
  return 0;
}

}  // namespace host::headless
