#pragma once
// The page's host in real time: the timer ticks 18.2 times a second of the page's clock,
// the picture is drawn whenever it changed, at most at the VGA's pace, and keys
// arrive as the user types. Between two of these the program's stack is suspended and
// the page is idle.
#include "host/shared/tick_schedule.h"
#include "host/web/page_input.h"
#include "host/web/page_screen.h"
#include "pc/machine.h"

namespace host::web {

class RealTimeHost : public vpc::Host {
 public:
  explicit RealTimeHost(PageScreen& screen);
  void idle(vpc::Machine& machine) override;

 private:
  vpc::Time now() const;
  // Runs the ticks and key repeats due by `at`.
  void pass_time(vpc::Machine& machine, vpc::Time at);
  // Shows a changed picture if the VGA's pace lets it at `at`.
  void show_if_due(vpc::Machine& machine, vpc::Time at);
  void take_events(vpc::Machine& machine);

  PageScreen& screen_;
  PageInput input_;
  double start_ms_;
  TickSchedule ticks_;
};

}  // namespace host::web
