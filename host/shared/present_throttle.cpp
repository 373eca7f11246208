#include "host/shared/present_throttle.h"

#include <utility>

PresentThrottle::Outcome PresentThrottle::take(const vpc::Vga& vga, vpc::Time now) {
  if (now < next_present_) return Outcome::kTooSoon;
  next_present_ = now + vpc::kRefreshPeriod;
  if (!pending(vga)) return Outcome::kUnchanged;
  taken_changes_ = vga.changes();
  vga.scan_out(&scanned_);
  // Writes that leave the picture as it was cost no upload.
  if (scanned_ == shown_) return Outcome::kSamePicture;
  std::swap(scanned_, shown_);
  return Outcome::kNewPicture;
}
