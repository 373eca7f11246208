#pragma once
// Real time for a host's virtual PC, in the machine's own units (pc/time.h): when the
// timer ticks and how long a host may sleep. Every real-time host (the window, the web
// page) paces its machine with these.
#include <cstdint>

#include "pc/time.h"

namespace host {

// Counts of a host clock that runs at `frequency` counts a second, as time units, without
// overflow for any run length a host sees.
vpc::Time counts_to_time(uint64_t counts, uint64_t frequency);

// A deadline that never comes: a wait for events alone.
inline constexpr vpc::Time kNoDeadline = ~vpc::Time{0};

// The whole milliseconds to wait at `now` for `deadline` (at most a minute), rounded up so
// that a wait never ends before the deadline; 0 when it has passed.
int wait_milliseconds(vpc::Time now, vpc::Time deadline);

// The timer's ticks on the real clock: one every kTickPeriod, the first kTickPeriod after
// the start.
class TickSchedule {
 public:
  // More ticks than this due at once are not fired in a burst.
  static constexpr uint64_t kMaxBurst = 5;

  // How many ticks to fire at `now` (each tick is taken once). After a stall of more than
  // kMaxBurst periods (a suspended machine, a hidden browser tab, a debugger, a program
  // computing for a long time without waiting) a single tick is fired and the others are
  // skipped: a burst would run the program's tick handler many times in one instant, a
  // palette cycle racing ahead, where the program's own pace is what a user expects to see
  // resume. The schedule stays on its grid of whole periods from the start either way.
  uint64_t take_due(vpc::Time now);
  vpc::Time next() const { return next_; }

 private:
  vpc::Time next_ = vpc::kTickPeriod;
};

}  // namespace host
