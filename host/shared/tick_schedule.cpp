#include "host/shared/tick_schedule.h"

#include <algorithm>

namespace host {

vpc::Time counts_to_time(uint64_t counts, uint64_t frequency) {
  // Whole seconds and the remainder apart: counts * kUnitsPerSecond alone would overflow
  // after minutes with a nanosecond counter.
  return counts / frequency * vpc::kUnitsPerSecond +
         counts % frequency * vpc::kUnitsPerSecond / frequency;
}

int wait_milliseconds(vpc::Time now, vpc::Time deadline) {
  if (deadline <= now) return 0;
  // Waits are capped at a minute, which also keeps the product below from overflowing.
  const vpc::Time units = std::min(deadline - now, 60 * vpc::kUnitsPerSecond);
  return static_cast<int>((units * 1000 + vpc::kUnitsPerSecond - 1) / vpc::kUnitsPerSecond);
}

uint64_t TickSchedule::take_due(vpc::Time now) {
  if (now < next_) return 0;
  const uint64_t due = (now - next_) / vpc::kTickPeriod + 1;
  next_ += due * vpc::kTickPeriod;
  return due > kMaxBurst ? 1 : due;
}

}  // namespace host
