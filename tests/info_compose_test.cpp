// Composing the pages: what render_page leaves in work_buffer and in its target.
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
#include "tests/glyph_ink.h"
#include "tests/info_test_support.h"
#include "tests/test_support.h"

namespace {

using namespace info;
using namespace vk;

uint8_t checker_base(uint32_t i) {
  return (i % 320 / 32 + i / 320 / 20) % 2 == 0 ? 25 : 45;
}
bool is_backdrop(const std::vector<uint8_t>& page, uint32_t i) {
  return page[i] >= checker_base(i) && page[i] <= checker_base(i) + 9;
}

TEST(InfoCompose, NoOtherPageNumberTouchesAnything) {
  with_buffers([] {
    for (uint32_t i = 0; i < kPageBytes; ++i) {
      work_buffer[i] = static_cast<uint8_t>(i);
      page_from[i] = static_cast<uint8_t>(i * 3);
    }
    const auto work = copy_of(work_buffer);
    const auto from = copy_of(page_from);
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
      std::fill_n(page_to, kPageBytes, uint8_t{0});
      render_page(page, page_to);
      const auto stored = copy_of(page_to);
      const std::string where = "page " + std::to_string(page);
      ASSERT_EQ(copy_of(work_buffer), stored) << where << ": work_buffer keeps the page";

      const PageLayout layout = page_layout(page);
      size_t ink_count = 0;
      for (uint8_t l = 0; l < layout.count; ++l) {
        const PageLine& line = layout.lines[l];
        const int top = line.style.title ? 100 : std::max<int>(line.style.colour, 42);
        for (const InkPixel& p : ink_pixels(line.text.view(), line.x, line.y)) {
          ++ink_count;
          ASSERT_EQ(stored[static_cast<size_t>(p.y * 320 + p.x)], top - 6 * p.row)
              << where << ", line " << int(l + 1) << " at (" << p.x << ", " << p.y << ")";
        }
      }
      EXPECT_GT(ink_count, 500u) << where;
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
        ASSERT_TRUE(is_backdrop(first, i) && is_backdrop(second, i))
            << "page " << int(page) << ", byte " << i << ": " << int(first[i]) << " and "
            << int(second[i]);
      }
      EXPECT_GT(differing, 30000u) << "page " << int(page) << ": fresh noise";
    }
  });
}

}  // namespace
