/*
 * Collects port bytes in threes, so 768 data writes after selecting index 0 fill all 256 entries.
 */
#include "pc/vga_dac.h"

namespace vpc {

void VgaDac::write_index(uint8_t index) {
  index_ = index;
  component_ = 0;
}

void VgaDac::write_data(uint8_t value) {
  const uint8_t six_bits = value & 0x3F;  // the DAC keeps 6 bits per component
  switch (component_) {
    case 0:
      latch_.r = six_bits;
      component_ = 1;
      break;
    case 1:
      latch_.g = six_bits;
      component_ = 2;
      break;
    default:
      latch_.b = six_bits;
      entries_[index_] = latch_;
      // The cast wraps the index, so entry 255 is followed by entry 0.
      index_ = static_cast<uint8_t>(index_ + 1);
      component_ = 0;
      break;
  }
}

}  // namespace vpc
