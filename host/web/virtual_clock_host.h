#pragma once
// The page's host on a virtual clock, for tests: time stands still until the page asks
// for ticks, and then runs from event to event as in the headless runner (a tick, a
// refresh at 70 a second, a key repeat), so that a browser and the headless runner given
// the same keys between the same ticks show the same pictures and write the same files.
// Like the runner, the host takes one page event at each idle moment. When it has done
// all the page asked, it draws the current picture and tells the page.
#include <cstdint>

#include "host/shared/virtual_clock.h"
#include "host/web/page_input.h"
#include "host/web/page_screen.h"
#include "pc/machine.h"

namespace host::web {

class VirtualClockHost : public vpc::Host {
 public:
  explicit VirtualClockHost(PageScreen& screen) : screen_(screen), input_(screen) {}
  void idle(vpc::Machine& machine) override;
  // One idle moment's work; false, with nothing done, when all the page asked is done.
  bool step(vpc::Machine& machine);

 private:
  void pass_time(vpc::Machine& machine);

  PageScreen& screen_;
  PageInput input_;
  uint64_t ticks_left_ = 0;
  VirtualClock clock_;
};

}  // namespace host::web
