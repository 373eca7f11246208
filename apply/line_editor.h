#pragma once
#include <cstdint>

#include "common/counted_string.h"

namespace apply {

// The form's line editor: one answer of at most max_len characters typed into a row of
// 8x8 cells at (x, y). Codes 32..127 are typed (in a full field they replace the last
// character), 8 removes the last character, 13 finishes a non-empty answer; every other
// code is ignored. The field is redrawn after each accepted key; when finished it is drawn
// once more in the cycled red of the backdrop. Callers keep max_len >= 1 and the field on
// the screen.
vk::CountedString edit_line(int16_t x, int16_t y, uint8_t max_len);

// Draws the running edit_line's field from its state: empty cells after the text; while
// editing (final false) the last character's cell is cleared and drawn anew; the final
// redraw (final true) only recolours the glyphs.
void draw_edit_field(bool final);

// Draws cell i (from 1) of the running field as an empty cell, shaded 180 down to 145.
void draw_blank_cell(uint8_t i);

inline constexpr uint8_t kEditingTextColour = 255;
inline constexpr uint8_t kFinalTextColour = 124;

}  // namespace apply
