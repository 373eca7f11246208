#pragma once
// Virtual time that runs from one event to the next: the timer's tick, the display's
// refresh at 70 a second, a held key's repeat. The headless runner and the web page's
// test clock both step their machine with it, so that the two see the same pictures at
// the same moments of the program.
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/time.h"

namespace host {

class VirtualClock {
 public:
  // What the step to the next event brought.
  struct Step {
    bool ticked = false;     // the timer ticked (and its interrupt ran)
    bool refreshed = false;  // the display refreshed
  };

  vpc::Time now() const { return now_; }
  // When the next event is due.
  vpc::Time next_event(const vpc::Keyboard& keyboard) const;
  // Moves time on to the next event: the key repeats due then are sent, and a tick due
  // then fires, which runs the program's tick handler (and can end the process).
  Step advance(vpc::Machine& machine);

 private:
  vpc::Time now_ = 0;
  vpc::Time next_tick_ = vpc::kTickPeriod;
  vpc::Time next_refresh_ = vpc::kRefreshPeriod;
};

}  // namespace host
