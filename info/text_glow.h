#pragma once
#include <cstdint>

#include "common/counted_string.h"

// The viewer's glow style of the ROM-font text, drawn into work_buffer: each glyph row r
// in colour - 6r, then every pixel of the cell that is not ink smoothed from its
// neighbours, in place. The buffer is addressed by linear index y * 320 + x, so a pixel's
// left neighbour in column 0 is the last pixel of the row above.
//
// Callers keep every cell inside the page with a row to spare above and below
// (1 <= y, y + 8 <= 199, x + 8 * length <= 320); a cell outside these limits is skipped.

namespace info {

// Draws `text` with its first cell's corner at (x, y); a colour below 42 is drawn as 42.
void draw_text_glow(uint16_t x, uint16_t y, uint8_t colour, const vk::CountedString& text);

// One character at cell corner (cx, cy), `colour` already raised to the floor.
void draw_char_glow(uint16_t cx, uint16_t cy, uint8_t colour, uint8_t code);

// Replaces pixel (x, y) by the low 8 bits of a quarter of the sum of itself and its four
// neighbours: a brightening blur that wraps, so a sum of 1024 or more turns dark. A pixel
// whose neighbours would lie outside the page (its first and last rows) is left alone.
void glow_pixel(uint16_t x, uint16_t y);

// The title style: the text three times at the same place, in 255, 220 and 100, so its
// ink ends in 100 - 6r and the halo around it is smoothed three times.
void draw_title_glow(uint16_t x, uint16_t y, const vk::CountedString& text);

}  // namespace info
