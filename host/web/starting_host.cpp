#include "host/web/starting_host.h"

namespace host::web {

void StartingHost::idle(vpc::Machine& machine) {
  if (!real_time_) {
    if (start_.step(machine)) return;
    // Real time starts now, at the picture the start left, which the next frame shows.
    real_time_ = std::make_unique<RealTimeHost>(screen_);
  }
  real_time_->idle(machine);
}

}  // namespace host::web
