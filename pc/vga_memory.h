#pragma once
#include <array>
#include <cstdint>

#include "pc/vga_sequencer.h"

namespace vpc {

// 256 KB of display memory in four planes of 64 KB, as the processor sees it through
// the 64 KB window at A000:0000.
// - chain-4 on (mode 13h): address bits 0-1 pick the plane, and the byte lands at the
//   address with those bits cleared, so each plane uses every fourth byte;
// - odd/even on (text modes): address bit 0 picks plane 0 or 1;
// - otherwise: the byte goes to the same address of every plane the map mask enables.
class VgaMemory {
 public:
  static constexpr uint32_t kPlaneSize = 65536;

  void cpu_write(const VgaSequencer& seq, uint16_t address, uint8_t value) {
    const uint8_t mask = seq.map_mask();
    if (seq.chain4()) {
      const unsigned plane = address & 3u;
      if (mask & (1u << plane)) planes_[plane][address & 0xFFFCu] = value;
    } else if (seq.odd_even()) {
      const unsigned plane = address & 1u;
      if (mask & (1u << plane)) planes_[plane][address & 0xFFFEu] = value;
    } else {
      for (unsigned plane = 0; plane < 4; ++plane)
        if (mask & (1u << plane)) planes_[plane][address] = value;
    }
  }

  uint8_t cpu_read(const VgaSequencer& seq, uint8_t read_map, uint16_t address) const {
    if (seq.chain4()) return planes_[address & 3u][address & 0xFFFCu];
    if (seq.odd_even()) return planes_[address & 1u][address & 0xFFFEu];
    return planes_[read_map][address];
  }

  uint8_t plane_byte(unsigned plane, uint16_t address) const { return planes_[plane][address]; }
  void fill_plane(unsigned plane, uint8_t value) { planes_[plane].fill(value); }

 private:
  std::array<std::array<uint8_t, kPlaneSize>, 4> planes_{};
};

}  // namespace vpc
