// The page-turn's warp against a plain, one-step-at-a-time evaluation of its formulas:
// every pixel of every turn geometry, and what the warp reads at the end of its source.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "info/page_buffers.h"
#include "info/page_turn.h"
#include "tests/support/info_test_support.h"
#include "tests/support/test_support.h"

namespace {

using namespace info;
using namespace vk;

// ---- the warp, one formula at a time ----

struct Geometry {
  int x_left, bottom_left, x_right, bottom_right, height_left, height_right;
};

Geometry left_hinged(int n) {
  return {-1, 199, 20 * n, 135 + 4 * n, 200, 40 + 10 * n};
}
Geometry right_hinged(int n) {
  return {20 * n - 20, 199 - 4 * n, 319, 199, 200 - 10 * n, 200};
}

// The source byte each destination pixel shows, or -1 where nothing is drawn.
std::vector<int> slow_warp(const Geometry& g) {
  std::vector<int> out(kPageBytes, -1);
  const int w = g.x_right - g.x_left;
  for (int c = w; c >= 1; --c) {
    const int x = g.x_left + c;
    const int t = (g.bottom_left - g.bottom_right) * c / w;  // C++ truncates toward zero
    const int u = ((g.height_left - g.height_right) - (g.bottom_left - g.bottom_right)) * c / w;
    const int h = g.height_left - t - u;
    for (int k = h; k >= 1; --k) {
      const int y = g.bottom_left - g.height_left + u + k;
      if (x < 0 || x > 319) continue;
      const int sy = (100 * 199 / h) * k / 100;
      const int sx = (100 * 320 / w) * c / 100;
      EXPECT_TRUE(y >= 0 && y <= 199) << "row " << y;
      out[size_t(y * 320 + x)] = sy * 320 + sx;
    }
  }
  return out;
}

TEST(InfoWarpFormulas, EveryTurnGeometryDrawsWhatItsFormulasSay) {
  // Sources whose bytes spell the index: low byte, and the high bits in a second pass.
  std::vector<uint8_t> low(kPageBytes), high(kPageBytes);
  for (uint32_t i = 0; i < kPageBytes; ++i) {
    low[i] = static_cast<uint8_t>(i);
    high[i] = static_cast<uint8_t>(i >> 8);
  }
  with_buffers([&] {
    for (int n = 1; n <= 16; ++n)
      for (const char side : {'L', 'R'}) {
        const Geometry g = side == 'L' ? left_hinged(n) : right_hinged(n);
        const Trapezoid shape = side == 'L' ? hinged_left(int16_t(n)) : hinged_right(int16_t(n));
        ASSERT_EQ(shape.x_left, g.x_left);
        ASSERT_EQ(shape.bottom_left, g.bottom_left);
        ASSERT_EQ(shape.x_right, g.x_right);
        ASSERT_EQ(shape.bottom_right, g.bottom_right);
        ASSERT_EQ(shape.height_left, g.height_left);
        ASSERT_EQ(shape.height_right, g.height_right);
        const std::vector<int> expected = slow_warp(g);
        std::vector<uint8_t> shown[2];
        const std::vector<uint8_t>* sources[2] = {&low, &high};
        for (int s = 0; s < 2; ++s) {
          fill_ramp_background();
          warp_page(sources[s]->data(), shape.x_left, shape.bottom_left, shape.x_right,
                    shape.bottom_right, shape.height_left, shape.height_right, 320, 199);
          shown[s] = copy_of(work_buffer);
        }
        const std::string where = std::string(1, side) + "(" + std::to_string(n) + ")";
        for (uint32_t i = 0; i < kPageBytes; ++i) {
          if (expected[i] < 0) {
            ASSERT_EQ(shown[0][i], i / 640) << where << ": the ramp at " << i;
            ASSERT_EQ(shown[1][i], i / 640) << where << ": the ramp at " << i;
            continue;
          }
          ASSERT_LT(expected[i], int(kPageBytes)) << where;
          ASSERT_EQ(shown[0][i] | shown[1][i] << 8, expected[i])
              << where << " at (" << i % 320 << ", " << i / 320 << ")";
        }
      }
  });
}

// ---- the end of the source ----

TEST(InfoWarpFormulas, NothingPastTheSourceIsRead) {
  struct Case {
    int16_t x_left, bottom_left, x_right, bottom_right, height_left, height_right;
  };
  // Steps that divide evenly: 32000 / 20 and 19900 / 100 put the last pixel of the last
  // column on source row 199, one column past 319 by the bare formula.
  const Case cases[] = {
      {0, 199, 20, 199, 100, 100},
      {-1, 199, 31, 199, 100, 100},
      {100, 150, 105, 150, 50, 50},
      {-1, 199, 319, 199, 200, 200},
  };
  std::vector<uint8_t> source(kPageBytes + 640, 250);  // two rows of 250 behind the page
  for (uint32_t i = 0; i < kPageBytes; ++i) source[i] = static_cast<uint8_t>(i % 320 % 200);
  with_buffers([&] {
    for (const Case& c : cases) {
      std::fill_n(work_buffer, kPageBytes, uint8_t{255});
      warp_page(source.data(), c.x_left, c.bottom_left, c.x_right, c.bottom_right, c.height_left,
                c.height_right, 320, 199);
      const std::string where = "x_right " + std::to_string(c.x_right);
      for (uint32_t i = 0; i < kPageBytes; ++i)
        ASSERT_NE(work_buffer[i], 250)
            << where << ": byte " << i << " shows what lies past the page";
      // The rightmost drawn column carries the source's last column.
      EXPECT_EQ(int(work_buffer[c.bottom_right * 320 + c.x_right]), 319 % 200) << where;
    }
  });
}

}  // namespace
