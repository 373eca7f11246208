#pragma once
#include <array>
#include <cstdint>

namespace vpc {

// The graphics controller (index at 3CEh, data at 3CFh). Kept for what the scan-out
// and processor reads need: read map select (04h) and the graphics/text bit of the
// miscellaneous register (06h). Write modes and bit masks are not modelled: processor
// writes store the byte as written (write mode 0 with the mode-set defaults).
class VgaGraphics {
 public:
  static constexpr uint8_t kReadMapSelect = 0x04;
  static constexpr uint8_t kMiscellaneous = 0x06;

  void write_index(uint8_t index) { index_ = index; }
  void write_data(uint8_t value) {
    if (index_ < registers_.size()) registers_[index_] = value;
  }
  void set(uint8_t index, uint8_t value) { registers_[index] = value; }
  uint8_t reg(uint8_t index) const { return registers_[index]; }

  uint8_t read_map() const { return registers_[kReadMapSelect] & 0x03; }
  bool graphics_mode() const { return (registers_[kMiscellaneous] & 0x01) != 0; }

 private:
  std::array<uint8_t, 9> registers_{};
  uint8_t index_ = 0;
};

// The miscellaneous output register (written at 3C2h, read at 3CCh).
// Bit 0 places the CRT controller at 3D4h (1) or 3B4h (0); bit 1 enables display
// memory for the processor. The clock and sync polarity bits are kept but do not
// change the picture: the hosts show every mode at 4:3, as a VGA monitor does.
class VgaMiscOutput {
 public:
  void write(uint8_t value) { value_ = value; }
  uint8_t value() const { return value_; }
  bool colour_addressing() const { return (value_ & 0x01) != 0; }
  bool memory_enabled() const { return (value_ & 0x02) != 0; }

 private:
  uint8_t value_ = 0;
};

}  // namespace vpc
