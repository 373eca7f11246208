#pragma once
#include <array>
#include <cstdint>

namespace vpc {

struct Rgb6 {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

// The VGA's colour look-up table (ports 3C8h write index, 3C9h data).
// Components are latched and stored together when the third (blue) arrives; the write
// index then advances by one. Writing the index restarts the component sequence, which
// is why a write sequence split by another one sends its remaining components elsewhere.
class VgaDac {
 public:
  void write_index(uint8_t index);
  void write_data(uint8_t value);
  void load(uint8_t index, Rgb6 colour) { entries_[index] = colour; }
  Rgb6 entry(uint8_t index) const { return entries_[index]; }
  const std::array<Rgb6, 256>& entries() const { return entries_; }
  uint8_t write_index() const { return index_; }

 private:
  std::array<Rgb6, 256> entries_{};
  uint8_t index_ = 0;
  uint8_t component_ = 0;  // 0 red, 1 green, 2 blue
  Rgb6 latch_{};
};

}  // namespace vpc
