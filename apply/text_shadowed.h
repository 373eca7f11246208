#pragma once
#include <cstdint>

#include "common/counted_string.h"

// apply's text style on the planar screen: the ROM 8x8 glyphs in a vertical gradient
// (colour, colour - 3, ..., colour - 21 from the top row down), optionally over a drop
// shadow in entry 128 moved 4 pixels right and down. Only ink is drawn; nothing is erased.

namespace apply {

inline constexpr uint8_t kShadowColour = 128;

// Character i of text (from 0) goes to the cell at (x + 8i, y). A colour below the floor
// is drawn as the floor. shadow: non-zero draws the shadow first.
void draw_text_shadowed(uint16_t x, uint16_t y, uint8_t colour, uint8_t shadow,
                        const vk::CountedString& text);

// One character with its cell's corner at (cx, cy); colour has had the floor applied.
void draw_char_shadowed(uint16_t cx, uint16_t cy, uint8_t colour, bool shadow, uint8_t code);

}  // namespace apply
