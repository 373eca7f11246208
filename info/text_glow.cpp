#include "info/text_glow.h"

#include "common/glyphs.h"
#include "common/text_report.h"
#include "info/page_buffers.h"

namespace info {

using namespace vk;

namespace {

// The cell and the rows the glow reads above and below it lie inside the page.
bool cell_fits(uint16_t cx, uint16_t cy) {
  return cy >= 1 && cy + 8u <= kPageHeight - 1u && cx + 8u <= kPageWidth;
}

// One pass of the glow style over the whole text, colour already floored.
void draw_glow_pass(uint16_t x, uint16_t y, uint8_t colour, const CountedString& text) {
  for (unsigned i = 0; i < text.length; ++i)
    draw_char_glow(static_cast<uint16_t>(x + 8 * i), y, colour, text[i]);
}

}  // namespace

void glow_pixel(uint16_t x, uint16_t y) {
  const uint32_t o = uint32_t{y} * kPageWidth + x;
  // The four neighbours must lie in the page: none in the first or last row.
  if (o < kPageWidth || o + kPageWidth >= kPageBytes) return;
  const uint8_t* b = work_buffer;
  const auto sum =
      static_cast<uint16_t>(b[o - 1] + b[o + kPageWidth] + b[o - kPageWidth] + b[o + 1] + b[o]);
  work_buffer[o] = static_cast<uint8_t>((sum >> 2) & 0xFFu);
}

void draw_char_glow(uint16_t cx, uint16_t cy, uint8_t colour, uint8_t code) {
  if (!cell_fits(cx, cy)) return;
  for_each_glyph_row(code, [&](uint8_t r, const RowFlags& flags) {
    uint8_t* row = work_buffer + (uint32_t{cy} + r) * kPageWidth + cx;
    const auto ink = static_cast<uint8_t>(colour - 6 * r);
    for (unsigned j = 0; j < 8; ++j)
      if (flags[j]) row[j] = ink;
  });
  for_each_glyph_row(code, [&](uint8_t r, const RowFlags& flags) {
    for (uint16_t j = 0; j < 8; ++j)
      if (!flags[j]) glow_pixel(static_cast<uint16_t>(cx + j), static_cast<uint16_t>(cy + r));
  });
}

void draw_text_glow(uint16_t x, uint16_t y, uint8_t colour, const CountedString& text) {
  colour = apply_colour_floor(colour);
  report_text_run(x, y, colour, 6, 0, text);
  draw_glow_pass(x, y, colour, text);
}

void draw_title_glow(uint16_t x, uint16_t y, const CountedString& text) {
  // The ink ends in the last pass's colours.
  report_text_run(x, y, 100, 6, kRunTitle, text);
  draw_glow_pass(x, y, 255, text);
  draw_glow_pass(x, y, 220, text);
  draw_glow_pass(x, y, 100, text);
}

}  // namespace info
