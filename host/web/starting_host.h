#pragma once
// The page's host when the page opens on a later moment of the program (info.html#page=N
// opens on page N): the events the page queued to get there run on the virtual clock, as
// a test's would, with nothing shown, so that the first picture is the one the headless
// runner shows after the same events. The program then goes on in real time.
#include <memory>

#include "host/web/page_screen.h"
#include "host/web/real_time_host.h"
#include "host/web/virtual_clock_host.h"
#include "pc/machine.h"

namespace host::web {

class StartingHost : public vpc::Host {
 public:
  explicit StartingHost(PageScreen& screen) : screen_(screen), start_(screen) {}
  void idle(vpc::Machine& machine) override;

 private:
  PageScreen& screen_;
  VirtualClockHost start_;
  std::unique_ptr<RealTimeHost> real_time_;  // once the start is done
};

}  // namespace host::web
