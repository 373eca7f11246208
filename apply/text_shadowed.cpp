#include "apply/text_shadowed.h"

#include "apply/planar_screen.h"
#include "common/glyphs.h"
#include "common/text_report.h"

namespace apply {

using namespace vk;

void draw_text_shadowed(uint16_t x, uint16_t y, uint8_t colour, uint8_t shadow,
                        const CountedString& text) {
  const uint8_t floored = apply_colour_floor(colour);
  report_text_run(x, y, floored, 3, shadow != 0 ? kRunShadowed : 0, text);
  for (unsigned i = 0; i < text.length; ++i)
    draw_char_shadowed(static_cast<uint16_t>(x + 8u * i), y, floored, shadow != 0, text[i]);
}

void draw_char_shadowed(uint16_t cx, uint16_t cy, uint8_t colour, bool shadow, uint8_t code) {
  // The shadow goes first so that ink of the same string always covers it.
  if (shadow) {
    for_each_glyph_row(code, [&](uint8_t r, const RowFlags& flags) {
      for (unsigned j = 0; j < 8; ++j)
        if (flags[j] != 0)
          plot_planar(static_cast<uint16_t>(cx + j + 4), static_cast<uint16_t>(cy + r + 4),
                      kShadowColour);
    });
  }
  for_each_glyph_row(code, [&](uint8_t r, const RowFlags& flags) {
    // Wraps modulo 256 like the byte it is; the floor keeps it at 21 or more.
    const auto row_colour = static_cast<uint8_t>(colour - 3 * r);
    for (unsigned j = 0; j < 8; ++j)
      if (flags[j] != 0)
        plot_planar(static_cast<uint16_t>(cx + j), static_cast<uint16_t>(cy + r), row_colour);
  });
}

}  // namespace apply
