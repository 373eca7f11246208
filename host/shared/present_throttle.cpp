#include "host/shared/present_throttle.h"

#include <utility>

namespace host {

PresentThrottle::Outcome PresentThrottle::take(const vpc::Vga& vga, vpc::Time now) {
  if (now < next_present_) return Outcome::kTooSoon;
  next_present_ = now + vpc::kRefreshPeriod;
  if (!pending(vga)) return Outcome::kUnchanged;
  taken_changes_ = vga.changes();
  if (shown_once_ && vga.index_changes() == taken_index_changes_) {
    // Only the DAC was written: the pixels are the ones shown, under another palette.
    if (vga.dac().entries() == shown_.palette) return Outcome::kSamePicture;
    shown_.palette = vga.dac().entries();
    return Outcome::kNewPicture;
  }
  taken_index_changes_ = vga.index_changes();
  shown_once_ = true;
  vga.scan_out(&scanned_);
  // Writes that leave the picture as it was cost no upload.
  if (scanned_ == shown_) return Outcome::kSamePicture;
  std::swap(scanned_, shown_);
  return Outcome::kNewPicture;
}

}  // namespace host
