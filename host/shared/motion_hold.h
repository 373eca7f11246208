#pragma once
// What a host shows of the VGA's pictures while its reader holds the motion. The program
// runs on exactly as before; only the presenting waits: a picture drawn while the program
// waits for the tick counter (a frame of an animation) is not shown, the palette stays as
// last shown (a palette that cycles by itself stands still), and a new mode's picture
// comes with its own. Let go, the next picture is the VGA's true one.
#include <array>
#include <cstdint>

#include "pc/machine.h"

namespace host {

class MotionHold {
 public:
  // Whether a picture of this moment may be shown at all.
  static bool may_show(const vpc::Machine& machine, bool hold) {
    return !hold || machine.waits_for_key();
  }
  // The picture to show for `picture`, the VGA's now, whose indices last changed at the
  // VGA's count `index_changes`; nullptr when the one shown last stands.
  const vpc::Picture* next(const vpc::Picture& picture, uint64_t index_changes, bool hold);

 private:
  bool shown_once_ = false;
  int width_ = 0;
  int height_ = 0;
  uint64_t index_changes_ = 0;
  std::array<vpc::Rgb6, 256> palette_{};
  vpc::Picture held_;
};

}  // namespace host
