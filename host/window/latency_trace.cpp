/*
 * Stores the start of a key press and, at the next new picture, prints the time between them in
 * milliseconds.
 */
#include "host/window/latency_trace.h"

namespace host::window {

void LatencyTrace::key_pressed(vpc::Time now, uint32_t queued_ms) {
  // A press during a timing leaves the start alone: with keys at 0 and 5 ms and a picture at 12
  // ms, the report says 12.00 ms.
  if (!on_ || timing_) return;
  timing_ = true;
  pressed_at_ = now;
  queued_ms_ = queued_ms;
}

void LatencyTrace::picture_shown(vpc::Time now) {
  if (!timing_) return;
  timing_ = false;
  const double ms =
      static_cast<double>(now - pressed_at_) * 1000.0 / static_cast<double>(vpc::kUnitsPerSecond);
  std::fprintf(out_, "key to screen: %.2f ms, after %u ms in SDL's event queue\n", ms, queued_ms_);
}

}  // namespace host::window
