#pragma once
// The ROM font's glyphs as the tests' models read them: straight from the font asset, not
// through the program's renderer.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "assets/assets.h"

// Whether the glyph of `code` has ink in row `row` (0 the top) and column `column` (0 the
// leftmost) of its 8x8 cell. The asset holds codes 0..127, all that the programs' texts use.
inline bool glyph_ink(uint8_t code, int row, int column) {
  if (code >= sizeof(assets::rom_font_8x8) / 8)
    throw std::out_of_range("no glyph of code " + std::to_string(code) + " in the font asset");
  return ((assets::rom_font_8x8[code * 8 + row] >> (7 - column)) & 1) != 0;
}

// One ink pixel of a text: where it lands, its row and column in its cell, and which
// character of the text it belongs to.
struct InkPixel {
  int x, y;
  int row, column;
  size_t character;
};

// The ink pixels of `text` drawn in 8-pixel cells from (x, y): character by character,
// each glyph row by row from the top and left to right.
inline std::vector<InkPixel> ink_pixels(std::string_view text, int x, int y) {
  std::vector<InkPixel> pixels;
  for (size_t i = 0; i < text.size(); ++i)
    for (int r = 0; r < 8; ++r)
      for (int j = 0; j < 8; ++j)
        if (glyph_ink(static_cast<uint8_t>(text[i]), r, j))
          pixels.push_back({x + 8 * static_cast<int>(i) + j, y + r, r, j, i});
  return pixels;
}
