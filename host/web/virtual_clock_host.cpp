#include "host/web/virtual_clock_host.h"

#include <algorithm>

#include "host/web/page.h"

namespace web {

void VirtualClockHost::idle(vpc::Machine& machine) {
  if (ticks_left_ > 0) {
    pass_time(machine);
    return;
  }
  PageEvent event;
  if (!take_page_event(&event)) {
    // Caught up: the page sees the machine as it is now.
    screen_.present_now(machine);
    report_caught_up();
    while (wait_for_page(-1, false) != Wake::kEvent) {
    }
    return;
  }
  if (event.kind == PageEvent::Kind::kAdvance) {
    ticks_left_ = static_cast<uint64_t>(std::max(0, event.ticks));
    return;
  }
  input_.apply(machine, event, now_);
}

void VirtualClockHost::pass_time(vpc::Machine& machine) {
  vpc::Time next = std::min(next_tick_, next_refresh_);
  if (const auto repeat = machine.keyboard().next_repeat()) next = std::min(next, *repeat);
  now_ = next;
  machine.keyboard().run_repeats(now_);
  if (now_ == next_refresh_) next_refresh_ += vpc::kRefreshPeriod;
  if (now_ == next_tick_) {
    next_tick_ += vpc::kTickPeriod;
    --ticks_left_;
    machine.timer_tick();
  }
}

}  // namespace web
