#pragma once
// What the page's events do to the machine, the same for either clock. Keys go through
// the window's key backlog, so that keys a script or a phone's text input sends in one
// burst all reach the program, at the pace it reads them.
#include <cstdint>
#include <string>
#include <vector>

#include "host/shared/key_backlog.h"
#include "host/shared/keyboard_input.h"
#include "host/web/page.h"
#include "host/web/page_screen.h"
#include "pc/machine.h"

namespace host::web {

class PageInput {
 public:
  explicit PageInput(PageScreen& screen) : screen_(screen) {}

  // Key presses, releases, taps and text join the backlog, a lost focus releases every key, a new
  // size moves the picture. The virtual clock's advances are its own business.
  void apply(vpc::Machine& machine, const PageEvent& event);
  // Hands the keys the BIOS queue has room for to the PC at `now`; returns whether any
  // went over.
  bool hand_over(vpc::Machine& machine, vpc::Time now) {
    return backlog_.hand_over(keys_, machine.keyboard(), now);
  }
  // A timer tick passed: a tap's key comes up once it has been held for kTapTicks.
  void ticked();
  // Whether a tap holds its key, waiting for ticks.
  bool tap_held() const { return !taps_.empty(); }

 private:
  struct Tap {
    std::string code;
    uint32_t ticks_left;
  };

  PageScreen& screen_;
  KeyboardInput keys_;
  KeyBacklog backlog_;
  std::vector<Tap> taps_;
};

}  // namespace host::web
