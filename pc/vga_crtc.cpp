#include "pc/vga_crtc.h"

namespace vpc {

void VgaCrtc::write_data(uint8_t value) {
  if (index_ >= registers_.size()) return;
  const bool write_protected = (registers_[kVerticalRetraceEnd] & 0x80) != 0;
  if (write_protected && index_ < kOverflow) return;
  if (write_protected && index_ == kOverflow) {
    // Only the line compare bit 8 (bit 4) stays writable.
    registers_[kOverflow] = static_cast<uint8_t>((registers_[kOverflow] & ~0x10) | (value & 0x10));
    return;
  }
  registers_[index_] = value;
}

}  // namespace vpc
