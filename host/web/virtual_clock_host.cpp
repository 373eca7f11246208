#include "host/web/virtual_clock_host.h"

#include <algorithm>

#include "host/web/page.h"

namespace host::web {

void VirtualClockHost::idle(vpc::Machine& machine) {
  if (step(machine)) return;
  // Caught up: the page sees the machine as it is now.
  screen_.present_now(machine);
  report_caught_up();
  while (wait_for_page(-1) != Wake::kEvent) {
  }
}

bool VirtualClockHost::step(vpc::Machine& machine) {
  if (input_.hand_over(machine, clock_.now())) return true;  // keys for the program to read now
  if (ticks_left_ > 0) {
    pass_time(machine);
    return true;
  }
  PageEvent event;
  if (!take_page_event(&event)) return false;
  if (event.kind == PageEvent::Kind::kAdvance) {
    ticks_left_ = static_cast<uint64_t>(std::max(0, event.ticks));
    return true;
  }
  input_.apply(machine, event);
  input_.hand_over(machine, clock_.now());
  return true;
}

void VirtualClockHost::pass_time(vpc::Machine& machine) {
  if (!clock_.advance(machine).ticked) return;
  --ticks_left_;
  input_.ticked();
}

}  // namespace host::web
