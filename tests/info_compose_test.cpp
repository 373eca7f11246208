// Composing the pages: what render_page leaves in work_buffer and in its target, and each
// page against a plain evaluation of its rules, glow halo and backdrop byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/program_start.h"
#include "common/random.h"
#include "info/page_buffers.h"
#include "info/pages.h"
#include "info/text_glow.h"
#include "tests/support/glyph_ink.h"
#include "tests/support/info_test_support.h"
#include "tests/support/test_support.h"

namespace {

using namespace info;
using namespace vk;

// Noise adds 0 to 9 to the checker shade of the pixel's square. This is a test of range only: it
// cannot tell a backdrop pixel from another one whose value happens to fall there.
bool is_backdrop(const std::vector<uint8_t>& page, uint32_t i) {
  const uint8_t base = checker_base(i % 320, i / 320);
  return page[i] >= base && page[i] <= base + 9;
}

TEST(InfoCompose, NoOtherPageNumberTouchesAnything) {
  with_buffers([] {
    // The two buffers get different patterns, so clearing one, or copying either into the other,
    // changes bytes that the comparisons below see.
    for (uint32_t i = 0; i < kPageBytes; ++i) {
      work_buffer[i] = static_cast<uint8_t>(i);
      page_from[i] = static_cast<uint8_t>(i * 3);
    }
    const auto work = copy_of(work_buffer);
    const auto from = copy_of(page_from);
    // A known seed reveals a draw even if its result is never stored.
    rand_seed = 12345;
    for (int page = 0; page <= 255; ++page) {
      if (page >= 1 && page <= 8) continue;
      render_page(static_cast<uint8_t>(page), page_from);
      ASSERT_EQ(copy_of(work_buffer), work) << "page " << page;
      ASSERT_EQ(copy_of(page_from), from) << "page " << page;
      ASSERT_EQ(rand_seed, 12345u) << "page " << page << " drew random numbers";
    }
  });
}

TEST(InfoCompose, EachPageIsItsInkOverTheBackdropInBothBuffers) {
  with_buffers([] {
    for (uint8_t page = 1; page <= kPageCount; ++page) {
      // Clearing the target keeps bytes of the page before from passing as drawn by this one.
      std::fill_n(page_to, kPageBytes, uint8_t{0});
      render_page(page, page_to);
      const auto stored = copy_of(page_to);
      const std::string where = "page " + std::to_string(page);
      ASSERT_EQ(copy_of(work_buffer), stored) << where << ": work_buffer keeps the page";

      const PageLayout layout = page_layout(page);
      size_t ink_count = 0;
      for (uint8_t l = 0; l < layout.count; ++l) {
        const PageLine& line = layout.lines[l];
        // A title is drawn in several passes and the last, at 100, decides its ink. Other colours
        // are raised to at least 42, because the ink loses 6 for each row: 42 - 6 * 7 is 0 on the
        // bottom row, and anything lower would wrap round.
        const int top = line.style.title ? 100 : std::max<int>(line.style.colour, 42);
        for (const InkPixel& p : ink_pixels(line.text.view(), line.x, line.y)) {
          ++ink_count;
          ASSERT_EQ(stored[static_cast<size_t>(p.y * 320 + p.x)], top - 6 * p.row)
              << where << ", line " << int(l + 1) << " at (" << p.x << ", " << p.y << ")";
        }
      }
      // Without this the ink loop would pass on a layout that has no lines.
      EXPECT_GT(ink_count, 500u) << where;
      // During composing 0 marks a pixel not yet drawn, so none may remain in a finished page.
      for (uint32_t i = 0; i < kPageBytes; ++i) ASSERT_NE(stored[i], 0) << where << ", byte " << i;
      // The logo's rows hold no text; stored, they are plain backdrop: no logo in a page.
      for (uint32_t i = 5 * 320; i < 29 * 320; ++i)
        ASSERT_TRUE(is_backdrop(stored, i)) << where << ", byte " << i << " = " << int(stored[i]);
    }
  });
}

TEST(InfoCompose, APageComposedTwiceDiffersOnlyInTheBackdropNoise) {
  with_buffers([] {
    for (uint8_t page = 1; page <= kPageCount; ++page) {
      render_page(page, page_from);
      render_page(page, page_to);
      const auto first = copy_of(page_from), second = copy_of(page_to);
      size_t differing = 0;
      for (uint32_t i = 0; i < kPageBytes; ++i) {
        if (first[i] == second[i]) continue;
        ++differing;
        // Ink and glow do not depend on the random numbers, so a byte may differ only where both
        // renderings lie in the backdrop's range.
        ASSERT_TRUE(is_backdrop(first, i) && is_backdrop(second, i))
            << "page " << int(page) << ", byte " << i << ": " << int(first[i]) << " and "
            << int(second[i]);
      }
      // The seed runs on from one rendering to the next. Two draws out of ten values agree about
      // one time in ten, so most backdrop pixels differ; restarting the seed for each page would
      // give no difference at all.
      EXPECT_GT(differing, 30000u) << "page " << int(page) << ": fresh noise";
    }
  });
}

// ---- a page, composed the slow way ----

void slow_glow_text(std::vector<uint8_t>& b, int x, int y, int colour, const CountedString& text) {
  if (colour < 42) colour = 42;
  for (int i = 0; i < text.length; ++i) {
    const int cx = x + 8 * i;
    const uint8_t code = text[static_cast<size_t>(i)];
    // The ink of the whole character goes in first, because the halo pass below reads it from
    // neighbouring pixels.
    for (int r = 0; r < 8; ++r)
      for (int j = 0; j < 8; ++j)
        if (glyph_ink(code, r, j))
          b[static_cast<size_t>((y + r) * 320 + cx + j)] = static_cast<uint8_t>(colour - 6 * r);
    // The halo is worked out in place, row by row from the left. The pixels above and to the left
    // may already hold their new values while those below and to the right hold the old ones, so
    // another loop order gives other bytes.
    for (int r = 0; r < 8; ++r)
      for (int j = 0; j < 8; ++j) {
        if (glyph_ink(code, r, j)) continue;
        const int o = (y + r) * 320 + cx + j;
        // Five pixels are summed but divided by 4, so the glow brightens and can pass a byte: a
        // sum of 1100 gives 275, stored as 19. The neighbours are read without a bounds check, so
        // text has to stay off the picture's edges.
        const int s = b[size_t(o - 1)] + b[size_t(o + 320)] + b[size_t(o - 320)] +
                      b[size_t(o + 1)] + b[size_t(o)];
        b[size_t(o)] = static_cast<uint8_t>((s / 4) % 256);
      }
  }
}

std::vector<uint8_t> slow_page(uint8_t page, uint32_t seed) {
  std::vector<uint8_t> b(kPageBytes, 0);
  const PageLayout layout = page_layout(page);
  for (uint8_t l = 0; l < layout.count; ++l) {
    const PageLine& line = layout.lines[l];
    if (line.style.title) {
      // Each pass overwrites the ink, but the halo also takes in its own earlier value, so light
      // from the brighter passes stays around the final, darker letters.
      for (const int colour : {255, 220, 100}) slow_glow_text(b, line.x, line.y, colour, line.text);
    } else {
      slow_glow_text(b, line.x, line.y, line.style.colour, line.text);
    }
  }
  // The backdrop comes after all the text and draws one random number per pixel that is still 0,
  // in row order. An extra or missing draw would shift the noise of all the pixels after it. A
  // halo value that came out as 0 is filled as well.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      uint8_t& p = b[size_t(y * 320 + x)];
      if (p != 0) continue;
      const int base = checker_base(uint32_t(x), uint32_t(y));
      p = static_cast<uint8_t>(base + model_random_below(seed, 10));
    }
  return b;
}

TEST(InfoCompose, EveryPageIsItsRulesByteForByteGlowAndNoiseIncluded) {
  with_buffers([] {
    for (uint8_t page = 1; page <= kPageCount; ++page) {
      // The seed has to be read before render_page advances it. slow_page works on its own copy,
      // so the program's sequence continues undisturbed to the next page.
      const uint32_t seed = rand_seed;
      render_page(page, page_from);
      const std::vector<uint8_t> expected = slow_page(page, seed);
      const std::vector<uint8_t> stored = copy_of(page_from);
      for (uint32_t i = 0; i < kPageBytes; ++i)
        ASSERT_EQ(int(stored[i]), int(expected[i]))
            << "page " << int(page) << " at (" << i % 320 << ", " << i / 320 << ")";
      EXPECT_EQ(copy_of(work_buffer), stored) << "page " << int(page);
    }
  });
}

}  // namespace
