#pragma once
#include <array>
#include <cstdint>

namespace vpc {

// The VGA sequencer (index at 3C4h, data at 3C5h). Registers 02h (map mask) and
// 04h (memory mode) act on processor writes to display memory; the others are kept.
class VgaSequencer {
 public:
  static constexpr uint8_t kMapMask = 0x02;
  static constexpr uint8_t kMemoryMode = 0x04;

  void write_index(uint8_t index) { index_ = index; }
  void write_data(uint8_t value) {
    if (index_ < registers_.size()) registers_[index_] = value;
  }
  void set(uint8_t index, uint8_t value) { registers_[index] = value; }
  uint8_t reg(uint8_t index) const { return registers_[index]; }

  uint8_t map_mask() const { return registers_[kMapMask] & 0x0F; }
  bool chain4() const { return (registers_[kMemoryMode] & 0x08) != 0; }
  bool odd_even() const { return (registers_[kMemoryMode] & 0x04) == 0; }

 private:
  std::array<uint8_t, 5> registers_{};
  uint8_t index_ = 0;
};

}  // namespace vpc
