#include "pc/vga.h"

#include <array>

namespace vpc {

bool Vga::out8(uint16_t port, uint8_t value) {
  if (!write_port(port, value)) return false;
  ++changes_;
  // The DAC's ports change the colours, not which palette entry a pixel shows.
  if (port != kDacWriteIndex && port != kDacData) ++index_changes_;
  return true;
}

bool Vga::write_port(uint16_t port, uint8_t value) {
  switch (port) {
    case kSequencerIndex:
      sequencer_.write_index(value);
      return true;
    case kSequencerData:
      sequencer_.write_data(value);
      return true;
    case kDacWriteIndex:
      dac_.write_index(value);
      return true;
    case kDacData:
      dac_.write_data(value);
      return true;
    case kMiscOutputWrite:
      misc_.write(value);
      return true;
    case kGraphicsIndex:
      graphics_.write_index(value);
      return true;
    case kGraphicsData:
      graphics_.write_data(value);
      return true;
    default:
      break;
  }
  const uint16_t crtc = crtc_index_port();
  if (port == crtc) {
    crtc_.write_index(value);
    return true;
  }
  if (port == crtc + 1) {
    crtc_.write_data(value);
    return true;
  }
  return false;
}

bool Vga::in8(uint16_t port, uint8_t* value) const {
  if (port == kMiscOutputRead) {
    *value = misc_.value();
    return true;
  }
  return false;
}

namespace {

// Register values the BIOS programs for the two modes.
struct ModeRegisters {
  uint8_t misc;
  std::array<uint8_t, 5> sequencer;
  std::array<uint8_t, 0x19> crtc;
  std::array<uint8_t, 9> graphics;
};

constexpr ModeRegisters kMode13{
    0x63,
    {0x03, 0x01, 0x0F, 0x00, 0x0E},
    {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x41, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF},
};

constexpr ModeRegisters kMode03{
    0x67,
    {0x03, 0x00, 0x03, 0x00, 0x02},
    {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF},
};

}  // namespace

bool Vga::set_mode(uint8_t mode) {
  const ModeRegisters* regs = nullptr;
  if (mode == kGraphicsMode320x200) regs = &kMode13;
  if (mode == kTextMode80x25) regs = &kMode03;
  if (regs == nullptr) return false;

  misc_.write(regs->misc);
  for (uint8_t i = 0; i < regs->sequencer.size(); ++i) sequencer_.set(i, regs->sequencer[i]);
  for (uint8_t i = 0; i < regs->crtc.size(); ++i) crtc_.set(i, regs->crtc[i]);
  for (uint8_t i = 0; i < regs->graphics.size(); ++i) graphics_.set(i, regs->graphics[i]);

  // The BIOS clears all of display memory; in text mode that means blanks in light grey.
  const bool text = mode == kTextMode80x25;
  for (unsigned plane = 0; plane < 4; ++plane) memory_.fill_plane(plane, 0);
  if (text) {
    memory_.fill_plane(0, 0x20);
    memory_.fill_plane(1, 0x07);
  }
  load_default_palette();
  dac_.write_index(0);
  ++changes_;
  ++index_changes_;
  return true;
}

void Vga::load_default_palette() {
  // The sixteen standard colours and the grey ramp that follows them in the BIOS's
  // 256-colour table; the remaining entries are left black. Both programs replace the
  // whole palette right after setting their mode.
  static constexpr std::array<Rgb6, 16> kStandard{{
      {0, 0, 0},
      {0, 0, 42},
      {0, 42, 0},
      {0, 42, 42},
      {42, 0, 0},
      {42, 0, 42},
      {42, 21, 0},
      {42, 42, 42},
      {21, 21, 21},
      {21, 21, 63},
      {21, 63, 21},
      {21, 63, 63},
      {63, 21, 21},
      {63, 21, 63},
      {63, 63, 21},
      {63, 63, 63},
  }};
  static constexpr std::array<uint8_t, 16> kGreys{0,  5,  8,  11, 14, 17, 20, 24,
                                                  28, 32, 36, 40, 45, 50, 56, 63};
  for (unsigned i = 0; i < 256; ++i) dac_.load(static_cast<uint8_t>(i), Rgb6{});
  for (unsigned i = 0; i < 16; ++i) {
    dac_.load(static_cast<uint8_t>(i), kStandard[i]);
    dac_.load(static_cast<uint8_t>(16 + i), Rgb6{kGreys[i], kGreys[i], kGreys[i]});
  }
}

}  // namespace vpc
