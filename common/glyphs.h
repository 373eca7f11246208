#pragma once
#include <array>
#include <cstdint>

// The shared core of the text renderer: the ROM's 8x8 glyphs and the colour floor.

namespace vk {

// One glyph row unpacked: flags[k] is 1 where pixel k (0 leftmost) is ink.
using RowFlags = std::array<uint8_t, 8>;

inline constexpr uint8_t kColourFloor = 42;

// flags[k] = bit (7 - k) of b.
void glyph_bits(uint8_t b, RowFlags& flags);

// Row r (0..7) of the glyph of `code`, read from the ROM table at F000:FA6E + 8 code + r;
// the offset wraps within the ROM segment, so codes above 127 read other ROM bytes.
uint8_t glyph_row(uint8_t code, uint8_t row);

// A text colour below the floor is drawn as the floor.
inline uint8_t apply_colour_floor(uint8_t colour) {
  return colour < kColourFloor ? kColourFloor : colour;
}

// Calls visit(r, flags) for the rows r = 0..7 of the glyph of `code`, fetched anew.
template <class Visit>
void for_each_glyph_row(uint8_t code, Visit&& visit) {
  for (uint8_t r = 0; r < 8; ++r) {
    RowFlags flags;
    glyph_bits(glyph_row(code, r), flags);
    visit(r, flags);
  }
}

}  // namespace vk
