#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "common/counted_string.h"

// The eight pages of the viewer. A page is a fixed list of text lines, each drawn at its
// position in the title style or in the glow style with one colour, over the backdrop.

namespace info {

inline constexpr uint8_t kPageCount = 8;

struct LineStyle {
  bool title;      // drawn with draw_title_glow
  uint8_t colour;  // otherwise drawn with draw_text_glow in this colour
  friend bool operator==(const LineStyle&, const LineStyle&) = default;
};
inline constexpr LineStyle kTitleStyle{true, 0};
constexpr LineStyle ink(uint8_t colour) {
  return LineStyle{false, colour};
}

struct PageLine {
  uint16_t x;
  uint16_t y;
  LineStyle style;
  vk::CountedString text;
};

// The lines of one page, in drawing order.
struct PageLayout {
  static constexpr uint8_t kMaxLines = 12;
  uint8_t count = 0;
  std::array<PageLine, kMaxLines> lines{};

  void add(uint16_t x, uint16_t y, LineStyle style, const vk::CountedString& text) {
    if (count < kMaxLines) lines[count++] = PageLine{x, y, style, text};
  }
  void add(uint16_t x, uint16_t y, LineStyle style, std::string_view text) {
    add(x, y, style, vk::CountedString::from(text));
  }
};

// The lines of page 1..8; no lines for any other number.
PageLayout page_layout(uint8_t page);

// Composes a page from its lines: work_buffer cleared, the lines drawn in order, the
// backdrop filled, and a copy stored in `target`.
void compose_page(const PageLayout& layout, uint8_t* target);

// Composes page 1..8 in work_buffer (cleared, lines drawn, backdrop filled) and stores a
// copy in `target`; work_buffer keeps the page, without the logo. Any other page number
// does nothing at all.
void render_page(uint8_t page, uint8_t* target);

// The composers render_page calls, one per page, each composing its page's layout.
void page_gfx(uint8_t* target);
void page_muzak(uint8_t* target);
void page_coding(uint8_t* target);
void page_courriers(uint8_t* target);
void page_headquarters(uint8_t* target);
void page_member_boards(uint8_t* target);
void page_releases(uint8_t* target);
void page_internet(uint8_t* target);

}  // namespace info
