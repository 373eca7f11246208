#include "apply/planar_screen.h"

#include "common/pc.h"
#include "common/random.h"

namespace apply {

using namespace vk;

namespace {
constexpr uint16_t kSequencer = 0x3C4;
constexpr uint16_t kMiscOutput = 0x3C2;
constexpr uint16_t kCrtc = 0x3D4;

// A sequencer or CRT controller register: index in the low byte, value in the high byte.
void write_register(uint16_t index_port, uint8_t index, uint8_t value) {
  port_out16(index_port, static_cast<uint16_t>(index | (value << 8)));
}
}  // namespace

void enter_planar_mode() {
  set_video_mode(0x13);
  write_register(kSequencer, 0x04, 0x06);  // memory mode: chain-4 and odd/even off
  write_register(kSequencer, 0x02, 0x0F);  // map mask: all four planes
  for (uint32_t offset = 0; offset <= 0xFFFF; ++offset)
    poke8(kDisplaySegment, static_cast<uint16_t>(offset), 0);
  port_out8(kMiscOutput, 0xA3);
  write_register(kCrtc, 0x09, 0x40);  // maximum scan line 0: no scan doubling
  write_register(kCrtc, 0x14, 0x00);  // underline location: double-word addressing off
  write_register(kCrtc, 0x17, 0xE3);  // mode control: byte addressing
}

void plot_planar(uint16_t x, uint16_t y, uint8_t colour) {
  write_register(kSequencer, 0x02, static_cast<uint8_t>(1u << (x & 3u)));
  poke8(kDisplaySegment, static_cast<uint16_t>(y * 80u + (x >> 2)), colour);  // mod 65536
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
