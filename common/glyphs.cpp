/*
 * Turns ROM font bytes into per-pixel ink flags, one glyph row at a time.
 */
#include "common/glyphs.h"

#include "common/pc.h"

namespace vk {

void glyph_bits(uint8_t b, RowFlags& flags) {
  for (unsigned k = 0; k < 8; ++k) flags[k] = static_cast<uint8_t>((unsigned{b} >> (7 - k)) & 1u);
}

uint8_t glyph_row(uint8_t code, uint8_t row) {
  // Code 200, row 0 wraps to offset 00AEh.
  const auto offset = static_cast<uint16_t>(kRomFontOffset + 8u * code + row);  // mod 65536
  return read8(kRomSegment, offset);
}

}  // namespace vk
