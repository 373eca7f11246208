#pragma once
// What the page's events do to the machine, the same for either clock.
#include "host/shared/keyboard_input.h"
#include "host/web/page.h"
#include "host/web/page_screen.h"
#include "pc/machine.h"

namespace web {

class PageInput {
 public:
  explicit PageInput(PageScreen& screen) : screen_(screen) {}

  // Key presses and releases reach the PC's keyboard at `now`, a lost focus releases every
  // key, a new size moves the picture. The virtual clock's advances are its own business.
  void apply(vpc::Machine& machine, const PageEvent& event, vpc::Time now);

 private:
  PageScreen& screen_;
  KeyboardInput keys_;
};

}  // namespace web
