// The viewer's glow style: ink rows, the in-place smoothing with its wrap, what the style
// leaves alone, and the pixels at the page's ends that it cannot smooth.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/program_start.h"
#include "info/page_buffers.h"
#include "info/text_glow.h"
#include "tests/support/glyph_ink.h"
#include "tests/support/info_test_support.h"
#include "tests/support/test_support.h"

namespace {

using namespace info;
using namespace vk;

uint8_t& at(int x, int y) {
  return work_buffer[y * 320 + x];
}

// Whether (x, y) lies in one of the character cells of a text drawn at (tx, ty).
bool in_cells(int x, int y, int tx, int ty, size_t length) {
  return y >= ty && y < ty + 8 && x >= tx && x < tx + 8 * static_cast<int>(length);
}

void fill_pattern() {
  for (uint32_t i = 0; i < kPageBytes; ++i) work_buffer[i] = static_cast<uint8_t>(i * 7 % 251 + 1);
}

TEST(InfoGlow, GlowPixelIsAQuarterOfFiveThatWrapsAt256) {
  struct Case {
    uint8_t centre, neighbour;
    uint8_t expected;
  };
  const Case cases[] = {
      {255, 255, 62},                  // 1275 / 4 = 318, stored modulo 256
      {0, 0, 0},       {0, 200, 200},  // four of 200 and a dark centre: 800 / 4
      {100, 100, 125},                 // five alike come out brighter
      {255, 200, 7},                   // 1055 / 4 = 263
      {3, 0, 0},                       // 3 / 4 rounds down
  };
  with_buffers([&] {
    for (const Case& c : cases) {
      clear_work();
      at(100, 100) = c.centre;
      at(99, 100) = at(101, 100) = at(100, 99) = at(100, 101) = c.neighbour;
      at(99, 99) = at(101, 101) = 250;  // diagonals take no part
      glow_pixel(100, 100);
      EXPECT_EQ(at(100, 100), c.expected)
          << "centre " << int(c.centre) << ", neighbours " << int(c.neighbour);
      EXPECT_EQ(at(99, 100), c.neighbour) << "only the centre changes";
    }
  });
}

TEST(InfoGlow, NeighboursAcrossTheRowEndAreTheAdjacentBytes) {
  struct Case {
    int x, y;          // the smoothed pixel
    int lit_x, lit_y;  // the only non-zero pixel, 200
    uint8_t expected;
  };
  const Case cases[] = {
      {0, 50, 319, 49, 50},  // column 0's left neighbour: the last pixel of the row above
      {319, 50, 0, 51, 50},  // column 319's right neighbour: the first of the row below
      {0, 50, 319, 50, 0},   // the same row's far end is no neighbour
      {319, 50, 0, 50, 0},
  };
  with_buffers([&] {
    for (const Case& c : cases) {
      clear_work();
      at(c.lit_x, c.lit_y) = 200;
      glow_pixel(static_cast<uint16_t>(c.x), static_cast<uint16_t>(c.y));
      EXPECT_EQ(at(c.x, c.y), c.expected)
          << "(" << c.x << ", " << c.y << ") lit at (" << c.lit_x << ", " << c.lit_y << ")";
    }
  });
}

TEST(InfoGlow, ATextStartingInColumnZeroTakesTheRowAboveAsLeftNeighbour) {
  with_buffers([] {
    clear_work();
    at(319, 49) = 200;
    draw_text_glow(0, 50, 230, CountedString::from(" "));
    EXPECT_EQ(at(0, 50), 50);
    EXPECT_EQ(at(1, 50), 12) << "smoothed from its freshly smoothed left neighbour";
  });
}

TEST(InfoGlow, ABlanksHaloFadesWithinAFewPixels) {
  with_buffers([] {
    clear_work();
    const uint8_t edge[8] = {230, 224, 218, 212, 206, 200, 194, 188};
    for (int r = 0; r < 8; ++r) at(15, 50 + r) = edge[r];
    draw_text_glow(16, 50, 230, CountedString::from(" "));
    const uint8_t top[8] = {57, 14, 3, 0, 0, 0, 0, 0};
    const uint8_t second[8] = {70, 21, 6, 1, 0, 0, 0, 0};
    for (int j = 0; j < 8; ++j) {
      EXPECT_EQ(at(16 + j, 50), top[j]) << "top row, column " << j;
      EXPECT_EQ(at(16 + j, 51), second[j]) << "second row, column " << j;
    }
    // On an all-dark neighbourhood a blank stays dark.
    clear_work();
    draw_text_glow(100, 100, 230, CountedString::from("   "));
    for (uint32_t i = 0; i < kPageBytes; ++i) ASSERT_EQ(work_buffer[i], 0) << "byte " << i;
  });
}

TEST(InfoGlow, InkRowsStepDownBySixFromTheFlooredColour) {
  struct Case {
    uint8_t colour;
    uint8_t top;  // the colour after the floor
  };
  const Case cases[] = {{230, 230}, {42, 42}, {41, 42}, {10, 42}, {0, 42}, {255, 255}};
  const std::string text = "Ag_y";  // ink in every one of the eight rows
  with_buffers([&] {
    for (const Case& c : cases) {
      std::fill_n(work_buffer, kPageBytes, uint8_t{77});
      draw_text_glow(40, 60, c.colour, CountedString::from(text));
      for (const InkPixel& p : ink_pixels(text, 40, 60))
        ASSERT_EQ(at(p.x, p.y), c.top - 6 * p.row)
            << "colour " << int(c.colour) << ", '" << text[p.character] << "' row " << p.row;
    }
  });
}

TEST(InfoGlow, NothingOutsideTheTextsCellsChanges) {
  const std::vector<std::string> texts = {"", "x", "Vorkelan 98!", "  [***] coordinator "};
  with_buffers([&] {
    for (const std::string& text : texts) {
      fill_pattern();
      const std::vector<uint8_t> before = copy_of(work_buffer);
      draw_text_glow(24, 100, 160, CountedString::from(text));
      size_t changed = 0;
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
          const bool changes = at(x, y) != before[static_cast<size_t>(y * 320 + x)];
          changed += changes ? 1 : 0;
          if (!in_cells(x, y, 24, 100, text.size())) {
            ASSERT_FALSE(changes) << "\"" << text << "\" changed (" << x << ", " << y << ")";
          }
        }
      if (text.empty()) {
        EXPECT_EQ(changed, 0u) << "an empty text";
      } else {
        EXPECT_GT(changed, 8 * text.size()) << "\"" << text << "\": every cell is smoothed";
      }
    }
  });
}

TEST(InfoGlow, TheTitleInkEndsInTheThirdPassesRows) {
  const std::string text = "-=GFX Division=-  ->";
  with_buffers([&] {
    clear_work();
    draw_title_glow(20, 40, CountedString::from(text));
    const std::vector<InkPixel> ink = ink_pixels(text, 20, 40);
    for (const InkPixel& p : ink)
      ASSERT_EQ(at(p.x, p.y), 100 - 6 * p.row)
          << "'" << text[p.character] << "' row " << p.row << " column " << p.column;
    EXPECT_GT(ink.size(), 100u);

    // The halo is that of three passes, not of the last one alone.
    const std::vector<uint8_t> title = copy_of(work_buffer);
    clear_work();
    draw_text_glow(20, 40, 100, CountedString::from(text));
    EXPECT_NE(copy_of(work_buffer), title);
  });
}

TEST(InfoGlow, CellsOutsideThePageWithItsSpareRowsAreSkipped) {
  struct Case {
    uint16_t x, y;
    bool drawn;
  };
  const Case cases[] = {
      {0, 0, false},                       // the row above would be read from before the buffer
      {0, 192, false},                     // the row below would be row 200
      {316, 50, false},                    // the cell would run past column 319
      {0, 1, true},     {312, 191, true},  // the extreme cells inside the limits
  };
  with_buffers([&] {
    for (const Case& c : cases) {
      fill_pattern();
      const std::vector<uint8_t> before = copy_of(work_buffer);
      draw_text_glow(c.x, c.y, 230, CountedString::from("A"));
      const bool changed = copy_of(work_buffer) != before;
      EXPECT_EQ(changed, c.drawn) << "a cell at (" << c.x << ", " << c.y << ")";
    }
  });
}

TEST(InfoGlow, PixelsWithoutAllFourNeighboursInThePageAreLeftAlone) {
  struct Case {
    uint16_t x, y;
    bool smoothed;
  };
  const Case cases[] = {
      {0, 0, false},   {5, 0, false},     {319, 0, false},  // no row above
      {0, 199, false}, {319, 199, false},                   // no row below
      {0, 1, true},    {319, 198, true},                    // the first and last with all four
  };
  with_buffers([&] {
    for (const Case& c : cases) {
      std::fill_n(work_buffer, kPageBytes, uint8_t{200});
      std::fill_n(page_from, kPageBytes, uint8_t{255});  // the block right behind the page
      glow_pixel(c.x, c.y);
      const uint8_t after = work_buffer[c.y * 320u + c.x];
      // Five of 200 give 250; a neighbour taken from outside the page would give more.
      EXPECT_EQ(int(after), c.smoothed ? 250 : 200) << "(" << c.x << ", " << c.y << ")";
    }
  });
}

}  // namespace
