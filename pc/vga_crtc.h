#pragma once
#include <array>
#include <cstdint>

namespace vpc {

// The CRT controller (index at 3D4h, data at 3D5h while the miscellaneous output
// register selects colour addressing). All 25 registers are kept; the scan-out reads
// the ones that shape the picture. Bit 7 of register 11h protects registers 00h..07h,
// except the line compare bit of 07h, as on the VGA.
class VgaCrtc {
 public:
  static constexpr uint8_t kHorizontalDisplayEnd = 0x01;
  static constexpr uint8_t kOverflow = 0x07;
  static constexpr uint8_t kMaximumScanLine = 0x09;
  static constexpr uint8_t kStartAddressHigh = 0x0C;
  static constexpr uint8_t kStartAddressLow = 0x0D;
  static constexpr uint8_t kVerticalRetraceEnd = 0x11;
  static constexpr uint8_t kVerticalDisplayEnd = 0x12;
  static constexpr uint8_t kOffset = 0x13;
  static constexpr uint8_t kUnderlineLocation = 0x14;
  static constexpr uint8_t kModeControl = 0x17;

  void write_index(uint8_t index) { index_ = index; }
  void write_data(uint8_t value);
  void set(uint8_t index, uint8_t value) { registers_[index] = value; }
  uint8_t reg(uint8_t index) const { return registers_[index]; }

 private:
  std::array<uint8_t, 0x19> registers_{};
  uint8_t index_ = 0;
};

}  // namespace vpc
