// The shadowed text style and the logo on the planar screen, checked pixel by pixel
// against the font and logo assets.
#include <gtest/gtest.h>

#include <string>

#include "apply/logo_planar.h"
#include "apply/planar_screen.h"
#include "apply/text_shadowed.h"
#include "assets/assets.h"
#include "common/logo.h"
#include "common/pc.h"
#include "tests/support/glyph_ink.h"
#include "tests/support/test_support.h"

namespace {

using namespace apply;
using namespace vk;

constexpr uint8_t kBackground = 7;

// Every pixel of the planar screen set to kBackground, all four planes at once.
void fill_background() {
  enter_planar_mode();
  for (uint16_t offset = 0; offset < 32000; ++offset) write8(kDisplaySegment, offset, kBackground);
}

// What a shadowed text at (x, y) must leave at (px, py): the ink colour of the glyph row
// where a character has ink, else the shadow where one lies, else the background.
uint8_t expected_text_pixel(int x, int y, uint8_t top_colour, bool shadow, const std::string& text,
                            int px, int py) {
  for (size_t i = 0; i < text.size(); ++i) {
    const int cx = x + 8 * static_cast<int>(i);
    const int r = py - y, j = px - cx;
    if (r >= 0 && r < 8 && j >= 0 && j < 8 && glyph_ink(static_cast<uint8_t>(text[i]), r, j))
      return static_cast<uint8_t>(top_colour - 3 * r);
  }
  if (shadow)
    for (size_t i = 0; i < text.size(); ++i) {
      const int cx = x + 8 * static_cast<int>(i);
      const int r = py - y - 4, j = px - cx - 4;
      if (r >= 0 && r < 8 && j >= 0 && j < 8 && glyph_ink(static_cast<uint8_t>(text[i]), r, j))
        return kShadowColour;
    }
  return kBackground;
}

// Compares the area of the text and a 2-pixel margin around it (shadow included).
void expect_text(const vpc::Picture& p, int x, int y, uint8_t top_colour, bool shadow,
                 const std::string& text) {
  const int right = x + 8 * static_cast<int>(text.size()) + 6;
  for (int py = y - 2; py < y + 14; ++py)
    for (int px = x - 2; px < right; ++px)
      ASSERT_EQ(pixel(p, px, py), expected_text_pixel(x, y, top_colour, shadow, text, px, py))
          << "pixel (" << px << ", " << py << ") of \"" << text << "\" in colour "
          << int(top_colour) << (shadow ? " with" : " without") << " shadow";
}

TEST(ApplyShadowedText, GlyphRowsFallByThreeFromTheFlooredColour) {
  struct Case {
    uint8_t colour;
    uint8_t top;  // the colour of glyph row 0
  };
  // Code 8 has ink in all eight rows, so every row's colour shows.
  const std::vector<Case> cases = {{240, 240}, {200, 200}, {255, 255}, {124, 124},
                                   {42, 42},   {41, 42},   {0, 42},    {43, 43}};
  for (const Case& c : cases) {
    TestPc pc;
    const std::string text =
        "\x08"
        "Ag";
    pc.run([&] {
      fill_background();
      draw_text_shadowed(100, 50, c.colour, 0, CountedString::from(text));
    });
    expect_text(pc.picture(), 100, 50, c.top, false, text);
  }
}

TEST(ApplyShadowedText, ShadowLiesUnderTheInkOfTheSameString) {
  // Characters whose shadows reach into their neighbours' ink, at a few places; any
  // non-zero shadow flag turns the shadow on.
  struct Case {
    uint16_t x, y;
    uint8_t shadow_flag;
    std::string text;
  };
  const std::vector<Case> cases = {
      {12, 5, 1, "Apply for..."},
      {0, 0, 0xFF, "\x08\x08\x08"},
      {300, 380, 2, "WM"},
      {40, 200, 1, "#@%&"},
  };
  for (const Case& c : cases) {
    TestPc pc;
    pc.run([&] {
      fill_background();
      draw_text_shadowed(c.x, c.y, 240, c.shadow_flag, CountedString::from(c.text));
    });
    const vpc::Picture p = pc.picture();
    if (c.x < 2 || c.y < 2) {
      // At the screen's corner, compare from (0, 0) on.
      for (int py = 0; py < c.y + 14; ++py)
        for (int px = 0; px < c.x + 8 * static_cast<int>(c.text.size()) + 6; ++px)
          ASSERT_EQ(pixel(p, px, py), expected_text_pixel(c.x, c.y, 240, true, c.text, px, py))
              << "(" << px << ", " << py << ")";
    } else {
      expect_text(p, c.x, c.y, 240, true, c.text);
    }
  }
}

TEST(ApplyShadowedText, AnEmptyTextTouchesNothing) {
  for (uint8_t shadow : {uint8_t{0}, uint8_t{1}}) {
    TestPc pc;
    uint64_t before = 0;
    pc.run([&] {
      fill_background();
      before = pc.machine->vga().changes();
      draw_text_shadowed(50, 50, 240, shadow, CountedString{});
    });
    EXPECT_EQ(pc.machine->vga().changes(), before) << "shadow " << int(shadow);
  }
}

TEST(ApplyLogo, OpaquePixelsTakeHalfTheirValueAbove128) {
  TestPc pc;
  pc.run([] {
    fill_background();
    draw_logo_planar(20, 20);
  });
  const vpc::Picture p = pc.picture();
  const uint8_t* logo = assets::logo_image;
  size_t opaque = 0;
  for (int y = 18; y < 20 + kLogoHeight + 2; ++y)
    for (int x = 18; x < 20 + kLogoWidth + 2; ++x) {
      const bool inside = x >= 20 && x < 20 + kLogoWidth && y >= 20 && y < 20 + kLogoHeight;
      const uint8_t v = inside ? logo[(y - 20) * kLogoWidth + (x - 20)] : 0;
      opaque += v != 0;
      const uint8_t want = v == 0 ? kBackground : static_cast<uint8_t>(128 + v / 2);
      ASSERT_EQ(pixel(p, x, y), want) << "(" << x << ", " << y << ") logo value " << int(v);
    }
  EXPECT_GT(opaque, 1000u) << "the logo should have a picture in it";
}

TEST(ApplyLogo, ShipsOnlyTransparencyAndValues4To244) {
  // The mapping keeps the logo in entries 130..250, clear of the cycled half.
  bool has_low = false, has_high = false;
  for (size_t i = 0; i < 5088; ++i) {
    const uint8_t v = assets::logo_image[i];
    if (v == 0) continue;
    ASSERT_GE(v, 4) << i;
    ASSERT_LE(v, 244) << i;
    has_low |= v < 40;
    has_high |= v > 200;
  }
  EXPECT_TRUE(has_low && has_high) << "a shaded picture uses dark and bright values";
}

}  // namespace
