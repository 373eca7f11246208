#include "host/web/real_time_host.h"

#include <algorithm>

#include "host/web/page.h"

namespace host::web {

RealTimeHost::RealTimeHost(PageScreen& screen)
    : screen_(screen), input_(screen), start_ms_(page_milliseconds()) {}

vpc::Time RealTimeHost::now() const {
  // performance.now() counts milliseconds with a fraction; microseconds are plenty.
  const double ms = page_milliseconds() - start_ms_;
  return counts_to_time(static_cast<uint64_t>(std::max(0.0, ms) * 1000.0), 1000000);
}

void RealTimeHost::idle(vpc::Machine& machine) {
  pass_time(machine);
  take_events(machine);
  if (input_.hand_over(machine, now())) return;  // keys for the program to read now
  // Ticks that nothing of the program sees need not wake the page, unless a tap waits
  // for them to release its key.
  vpc::Time deadline =
      machine.ticks_unobserved() && !input_.tap_held() ? kNoDeadline : ticks_.next();
  if (const auto repeat = machine.keyboard().next_repeat()) deadline = std::min(deadline, *repeat);
  // A changed picture waits for the browser's next frame, and at most the VGA's rate.
  const bool picture = screen_.pending(machine);
  const vpc::Time at = now();
  const bool frame_now = picture && at >= screen_.next_present();
  if (picture && !frame_now) deadline = std::min(deadline, screen_.next_present());
  const Wake wake = wait_for_page(wait_milliseconds(at, deadline), frame_now);
  take_events(machine);
  pass_time(machine);
  // The page ends a time-out at the next frame as well: what a tick changed is shown in
  // the wake that ran it.
  if (wake == Wake::kFrame && screen_.pending(machine)) screen_.present(machine, now());
  input_.hand_over(machine, now());
}

void RealTimeHost::pass_time(vpc::Machine& machine) {
  const vpc::Time at = now();
  machine.keyboard().run_repeats(at);
  for (uint64_t n = ticks_.take_due(at); n > 0; --n) {
    machine.timer_tick();
    input_.ticked();
  }
}

void RealTimeHost::take_events(vpc::Machine& machine) {
  PageEvent event;
  while (take_page_event(&event)) input_.apply(machine, event);
}

}  // namespace host::web
