#pragma once
// When a real-time host shows the VGA's picture: whenever it changed, and at most once a
// refresh period (70 a second, the VGA's own rate), so that a program that writes the
// palette many times between two refreshes costs one present.
#include <cstdint>

#include "pc/time.h"
#include "pc/vga.h"

namespace host {

class PresentThrottle {
 public:
  enum class Outcome {
    kTooSoon,      // a refresh period has not passed since the last take
    kUnchanged,    // the VGA has not changed since the picture last taken
    kSamePicture,  // it changed, but the picture is the one shown (an entry set to itself)
    kNewPicture,   // picture() is a new picture to show
  };

  // Whether the VGA has changed since the picture was last taken.
  bool pending(const vpc::Vga& vga) const { return vga.changes() != taken_changes_; }
  // The earliest time at which take() does anything.
  vpc::Time next_present() const { return next_present_; }
  // At `now`: starts a new refresh period unless the current one is still running, and
  // then scans the picture out if the VGA changed; after writes to the DAC alone it only
  // takes the new palette. A host that only redraws the old picture (after an exposure)
  // also takes, so that it keeps the same pace.
  Outcome take(const vpc::Vga& vga, vpc::Time now);
  // The picture last taken as new.
  const vpc::Picture& picture() const { return shown_; }

 private:
  uint64_t taken_changes_ = 0;
  uint64_t taken_index_changes_ = 0;
  bool shown_once_ = false;
  vpc::Time next_present_ = 0;
  vpc::Picture scanned_;
  vpc::Picture shown_;
};

}  // namespace host
