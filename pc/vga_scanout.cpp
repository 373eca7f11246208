#include <cstddef>

#include "pc/vga.h"

// The monitor's side of the VGA: which bytes of which planes become which pixels,
// worked out from the CRT controller's registers at every refresh.
//
// In 256-colour graphics every character clock fetches one byte from each of the four
// planes at the same address and shows them as four pixels, plane 0 leftmost. The
// memory address counter steps once per character clock and by twice the offset
// register per row; the addressing mode turns it into a plane address: byte mode uses
// it as it is, word mode shifts it left by one, double-word mode by two.

namespace vpc {

namespace {

uint16_t plane_address(unsigned counter, bool double_word, bool byte_mode) {
  if (double_word) return static_cast<uint16_t>(counter << 2);
  if (byte_mode) return static_cast<uint16_t>(counter);
  return static_cast<uint16_t>(counter << 1);
}

}  // namespace

void Vga::scan_out(Picture* picture) const {
  const unsigned characters = crtc_.reg(VgaCrtc::kHorizontalDisplayEnd) + 1u;
  const uint8_t overflow = crtc_.reg(VgaCrtc::kOverflow);
  const unsigned display_end = crtc_.reg(VgaCrtc::kVerticalDisplayEnd) | ((overflow & 0x02u) << 7) |
                               ((overflow & 0x40u) << 3);
  const unsigned scan_lines = display_end + 1;
  picture->palette = dac_.entries();

  if (!graphics_.graphics_mode()) {
    // Text mode is shown as a blank screen of its size: nothing here draws text on it.
    picture->width = static_cast<int>(characters * 8);
    picture->height = static_cast<int>(scan_lines);
    picture->indices.assign(static_cast<size_t>(picture->width) * scan_lines, 0);
    return;
  }

  const uint8_t max_scan = crtc_.reg(VgaCrtc::kMaximumScanLine);
  const unsigned lines_per_row = ((max_scan & 0x1Fu) + 1) * ((max_scan & 0x80u) ? 2 : 1);
  const unsigned rows = scan_lines / lines_per_row;
  const bool double_word = (crtc_.reg(VgaCrtc::kUnderlineLocation) & 0x40) != 0;
  const bool byte_mode = (crtc_.reg(VgaCrtc::kModeControl) & 0x40) != 0;
  const unsigned row_step = crtc_.reg(VgaCrtc::kOffset) * 2u;
  const unsigned start = (static_cast<unsigned>(crtc_.reg(VgaCrtc::kStartAddressHigh)) << 8) |
                         crtc_.reg(VgaCrtc::kStartAddressLow);

  const unsigned width = characters * 4;
  picture->width = static_cast<int>(width);
  picture->height = static_cast<int>(rows);
  picture->indices.resize(static_cast<size_t>(width) * rows);
  uint8_t* out = picture->indices.data();
  for (unsigned row = 0; row < rows; ++row) {
    const unsigned row_counter = start + row * row_step;
    for (unsigned ch = 0; ch < characters; ++ch) {
      const uint16_t address = plane_address(row_counter + ch, double_word, byte_mode);
      for (unsigned plane = 0; plane < 4; ++plane) *out++ = memory_.plane_byte(plane, address);
    }
  }
}

}  // namespace vpc
