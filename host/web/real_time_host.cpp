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
  vpc::Time at = now();
  pass_time(machine, at);
  take_events(machine);
  if (input_.hand_over(machine, at)) return;  // keys for the program to read now
  show_if_due(machine, at);
  // Ticks that nothing of the program sees need not wake the page, unless a tap waits
  // for them to release its key.
  vpc::Time deadline =
      machine.ticks_unobserved() && !input_.tap_held() ? kNoDeadline : ticks_.next();
  if (const auto repeat = machine.keyboard().next_repeat()) deadline = std::min(deadline, *repeat);
  // A changed picture the VGA's pace held back is shown when it may be.
  if (screen_.may_show_pending(machine)) deadline = std::min(deadline, screen_.next_present());
  wait_for_page(wait_milliseconds(at, deadline));
  at = now();
  take_events(machine);
  pass_time(machine, at);
  // What a tick changed is shown in the wake that ran it.
  show_if_due(machine, at);
  input_.hand_over(machine, at);
}

void RealTimeHost::show_if_due(vpc::Machine& machine, vpc::Time at) {
  if (screen_.pending(machine) && at >= screen_.next_present()) screen_.present(machine, at);
}

void RealTimeHost::pass_time(vpc::Machine& machine, vpc::Time at) {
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
