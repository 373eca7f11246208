#include "apply/planar_screen.h"

#include "common/pc.h"
#include "common/random.h"

namespace apply {

using namespace vk;

namespace {

// The registers this screen reprograms, by their index: the sequencer's
constexpr uint8_t kMapMask = 0x02;
constexpr uint8_t kMemoryMode = 0x04;
// and the CRT controller's.
constexpr uint8_t kMaximumScanLine = 0x09;
constexpr uint8_t kUnderlineLocation = 0x14;
constexpr uint8_t kModeControl = 0x17;

// A sequencer or CRT controller register: index in the low byte, value in the high byte.
void write_register(uint16_t index_port, uint8_t index, uint8_t value) {
  out16(index_port, static_cast<uint16_t>(index | (value << 8)));
}
}  // namespace

void enter_planar_mode() {
  set_video_mode(kGraphicsMode320x200);
  write_register(kSequencerIndex, kMemoryMode, 0x06);  // chain-4 and odd/even off
  write_register(kSequencerIndex, kMapMask, 0x0F);     // all four planes
  for (uint32_t offset = 0; offset <= 0xFFFF; ++offset)
    write8(kDisplaySegment, static_cast<uint16_t>(offset), 0);
  out8(kMiscOutputWrite, 0xA3);
  write_register(kCrtcIndexColour, kMaximumScanLine, 0x40);    // 0: no scan doubling
  write_register(kCrtcIndexColour, kUnderlineLocation, 0x00);  // double-word addressing off
  write_register(kCrtcIndexColour, kModeControl, 0xE3);        // byte addressing
}

void plot_planar(uint16_t x, uint16_t y, uint8_t colour) {
  write_register(kSequencerIndex, kMapMask, static_cast<uint8_t>(1u << (x & 3u)));
  write8(kDisplaySegment, static_cast<uint16_t>(y * 80u + (x >> 2)), colour);  // mod 65536
}

void fill_noise() {
  for (uint16_t x = 0; x < kScreenWidth; ++x) {
    const auto step = static_cast<uint8_t>(random_below(7) + 1);
    auto v = static_cast<uint8_t>(random_below(static_cast<uint16_t>(127 / step)) * step);
    for (uint16_t y = 0; y < kScreenHeight; ++y) {
      plot_planar(x, y, v);
      v = static_cast<uint8_t>(v + step);
      if (v > 127) v = 1;
    }
  }
}

}  // namespace apply
