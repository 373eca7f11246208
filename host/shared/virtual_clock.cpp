/*
 * Steps time from event to event without sleeping, each step going to the earliest tick, refresh
 * or key repeat.
 */
#include "host/shared/virtual_clock.h"

#include <algorithm>

namespace host {

vpc::Time VirtualClock::next_event(const vpc::Keyboard& keyboard) const {
  vpc::Time next = std::min(next_tick_, next_refresh_);
  if (const auto repeat = keyboard.next_repeat()) next = std::min(next, *repeat);
  return next;
}

VirtualClock::Step VirtualClock::advance(vpc::Machine& machine) {
  now_ = next_event(machine.keyboard());
  machine.keyboard().run_repeats(now_);
  Step step;
  // Tick and refresh are tested apart since both can fall on one moment; a step for a key repeat
  // alone sets neither.
  step.refreshed = now_ == next_refresh_;
  if (step.refreshed) next_refresh_ += vpc::kRefreshPeriod;
  step.ticked = now_ == next_tick_;
  if (step.ticked) {
    next_tick_ += vpc::kTickPeriod;
    machine.timer_tick();
  }
  return step;
}

}  // namespace host
