// Page 1 as the headless runner shows it, against the picture its exact rules give: the
// logo's pixels, every ink pixel's row colour, the backdrop's shade and range, the palette.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/assets.h"
#include "info/info_main.h"
#include "info/pages.h"
#include "tests/support/glyph_ink.h"
#include "tests/support/info_test_support.h"
#include "tests/support/kept_pictures.h"
#include "tests/support/test_support.h"

namespace {

using namespace info;
using namespace vk;

// What one pixel may be: exactly one value, or anything in a range.
struct Allowed {
  // These defaults remain for the pixels of a text cell that are not ink: they carry glow, whose
  // exact value is not worked out here, only that it was drawn.
  uint8_t low = 1, high = 255;
  const char* rule = "drawn, so not 0";
};

// The rules are laid on in the order of the picture: ink, then backdrop outside the text cells,
// then the logo over whatever is there.
std::vector<Allowed> expected_page_one() {
  std::vector<Allowed> expected(320 * 200);
  auto at = [&](int x, int y) -> Allowed& { return expected[size_t(y * 320 + x)]; };
  std::vector<bool> in_cell(320 * 200, false);
  const PageLayout layout = page_layout(1);
  for (uint8_t l = 0; l < layout.count; ++l) {
    const PageLine& line = layout.lines[l];
    const int top = line.style.title ? 100 : line.style.colour;
    for (uint8_t c = 0; c < line.text.length; ++c)
      for (int r = 0; r < 8; ++r)
        for (int j = 0; j < 8; ++j) {
          const int x = line.x + 8 * c + j, y = line.y + r;
          // The whole 8x8 cell is marked, not just its ink, so that the backdrop rule below leaves
          // the halo pixels alone.
          in_cell[size_t(y * 320 + x)] = true;
          if (glyph_ink(line.text[c], r, j)) {
            const auto v = static_cast<uint8_t>(top - 6 * r);
            at(x, y) = Allowed{v, v, line.style.title ? "title ink, 100 - 6r" : "ink, colour - 6r"};
          }
        }
  }
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      if (in_cell[size_t(y * 320 + x)]) continue;
      const uint8_t base = checker_base(uint32_t(x), uint32_t(y));
      at(x, y) = Allowed{base, static_cast<uint8_t>(base + 9), "backdrop, shade + 0..9"};
    }
  // The logo is 212 by 24 pixels with its corner at (50, 5). Its zero pixels are transparent and
  // keep the rule already set for the backdrop behind them.
  for (int r = 0; r < 24; ++r)
    for (int c = 0; c < 212; ++c)
      if (const uint8_t v = assets::logo_image[r * 212 + c]; v != 0)
        at(50 + c, 5 + r) = Allowed{v, v, "logo"};
  return expected;
}

TEST(InfoFirstPage, IsWhatItsRulesMakeIt) {
  const HeadlessRun run = run_script(info_main, "wait 1\nshot page1.png\nkey Esc\n");
  ASSERT_EQ(run.shots.count("page1.png"), 1u);
  const vpc::Picture& actual = run.shots.at("page1.png");
  ASSERT_EQ(actual.width, 320);
  ASSERT_EQ(actual.height, 200);

  for (int i = 0; i < 256; ++i) {
    // Both ramps divide last and round down: entry 128 has 5120 / 255 = 20 for red and green and
    // 8064 / 255 = 31 for blue. Entry 255 reaches the full 40 and 63.
    const auto r = static_cast<uint8_t>(40 * i / 255), b = static_cast<uint8_t>(63 * i / 255);
    ASSERT_EQ(actual.palette[size_t(i)], (vpc::Rgb6{r, r, b})) << "palette entry " << i;
  }

  const std::vector<Allowed> expected = expected_page_one();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const Allowed& want = expected[size_t(y * 320 + x)];
      const uint8_t got = pixel(actual, x, y);
      // FAIL leaves the test at the first pixel outside its range, so one mismatch is reported and
      // the picture is kept once, instead of up to 64,000 times.
      if (got >= want.low && got <= want.high) continue;
      FAIL() << "first differing pixel (" << x << ", " << y << "): " << int(got) << ", expected "
             << int(want.low) << ".." << int(want.high) << " (" << want.rule << "); the picture is "
             << keep_picture("info-page1-actual.png", actual);
    }
}

}  // namespace
