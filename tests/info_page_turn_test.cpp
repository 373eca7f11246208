// The page-turn: the ramp, the trapezoid warp's exact geometry and sampling, and the
// order and shape of a turn's 32 frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "common/pc.h"
#include "common/program_start.h"
#include "info/page_buffers.h"
#include "info/page_turn.h"
#include "tests/support/info_test_support.h"
#include "tests/support/test_support.h"

namespace {

using namespace info;
using namespace vk;

// Which source pixel each screen pixel shows after one warp (-1: not drawn).
struct Probe {
  // Both maps start at -1, so a pixel that probe skips reads as not drawn.
  std::vector<int> row = std::vector<int>(kPageBytes, -1);
  std::vector<int> column = std::vector<int>(kPageBytes, -1);
  int row_at(int x, int y) const { return row[static_cast<size_t>(y * 320 + x)]; }
  int column_at(int x, int y) const { return column[static_cast<size_t>(y * 320 + x)]; }
  // The drawn rows of column x, as [top, bottom]; {-1, -1} when nothing is drawn there.
  std::pair<int, int> span(int x) const {
    // Only the first and last drawn rows are kept. A hole between them goes unnoticed here; the
    // row-by-row loop over every geometry catches it.
    int top = -1, bottom = -1;
    for (int y = 0; y < 200; ++y)
      if (row_at(x, y) >= 0) {
        if (top < 0) top = y;
        bottom = y;
      }
    return {top, bottom};
  }
};

// Outside every value the sources hold (rows reach 199, halves 159, parity 1, the bytes behind
// them 250), so a pixel still at 255 was not written.
constexpr uint8_t kUndrawn = 255;
constexpr uint8_t kPastTheEnd = 250;  // what lies just behind the source page

void warp(const std::vector<uint8_t>& source, const Trapezoid& g) {
  warp_page(source.data(), g.x_left, g.bottom_left, g.x_right, g.bottom_right, g.height_left,
            g.height_right, 320, 199);
}

// Warps three sources that give each pixel's row, column / 2 and column % 2. The sources
// are followed by two rows of kPastTheEnd, which must never show.
Probe probe(const Trapezoid& g) {
  // Warps into work_buffer, so it must run inside with_buffers, and it destroys whatever the
  // canvas held.
  Probe p;
  std::vector<uint8_t> rows(kPageBytes + 640, kPastTheEnd), halves = rows, parity = rows;
  for (uint32_t i = 0; i < kPageBytes; ++i) {
    rows[i] = static_cast<uint8_t>(i / 320);
    // A column number can reach 319 and does not fit in a byte, so it is split over two sources.
    // Column 301 is stored as 150 and 1 and put together again below as 2 * 150 + 1.
    halves[i] = static_cast<uint8_t>(i % 320 / 2);
    // A row is 320 bytes, an even number, so the parity of the byte index is also the parity of
    // the column.
    parity[i] = static_cast<uint8_t>(i % 2);
  }
  std::vector<uint8_t> out[3];
  const std::vector<uint8_t>* sources[3] = {&rows, &halves, &parity};
  for (int s = 0; s < 3; ++s) {
    // The canvas is reset before each warp; otherwise a pixel drawn only by the previous source
    // would pass for one drawn by this source.
    std::fill_n(work_buffer, kPageBytes, kUndrawn);
    warp(*sources[s], g);
    out[s] = copy_of(work_buffer);
  }
  for (uint32_t i = 0; i < kPageBytes; ++i) {
    // The row source alone decides which pixels count as drawn. The three warps share one
    // geometry, so the other two are read at the same places.
    if (out[0][i] == kUndrawn) continue;
    EXPECT_NE(out[0][i], kPastTheEnd) << "pixel " << i << " shows bytes past the page";
    EXPECT_NE(out[1][i], kPastTheEnd) << "pixel " << i << " shows bytes past the page";
    p.row[i] = out[0][i];
    p.column[i] = 2 * out[1][i] + out[2][i];
  }
  return p;
}

std::string name(char side, int n) {
  return std::string(1, side) + "(" + std::to_string(n) + ")";
}

TEST(InfoPageTurn, TheRampGivesRowYTheValueYHalved) {
  with_buffers([] {
    // The ramp holds only 0 to 99, so any byte the fill missed still shows 200.
    std::fill_n(work_buffer, kPageBytes, uint8_t{200});
    fill_ramp_background();
    for (uint32_t i = 0; i < kPageBytes; ++i)
      ASSERT_EQ(work_buffer[i], i / 320 / 2) << "byte " << i;
  });
}

TEST(InfoPageTurn, AtFullSizeEveryPixelShowsTheSourceSlightlyResampled) {
  with_buffers([] {
    const Probe p = probe(hinged_left(16));
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        // The sampling step is 99/100 of a pixel, rounded down. Rows 99 and 100 both give 99 (9900
        // / 100 and 9999 / 100), and row 199 gives 198, so the last source row is not reached.
        ASSERT_EQ(p.row_at(x, y), 99 * (y + 1) / 100) << "(" << x << ", " << y << ")";
        ASSERT_EQ(p.column_at(x, y), 99 * (x + 1) / 100) << "(" << x << ", " << y << ")";
      }
    EXPECT_EQ(p.row_at(319, 199), 198);
    EXPECT_EQ(p.column_at(319, 199), 316);
  });
}

TEST(InfoPageTurn, ColumnsSpanTheRowsOfTheirGeometry) {
  struct Case {
    char side;
    int16_t n;
    int x;
    int top, bottom;    // -1, -1: the column is not drawn
    int source_column;  // -1: not checked
  };
  // For 'L' the free edge is column 20n: n = 8 gives column 160, rows 96 - 48 = 48 to 135 + 32 =
  // 167. For 'R' it is column 20n - 19: n = 8 gives 141 with the same rows, and n = 1 gives column
  // 1, rows 6 to 195.
  const Case cases[] = {
      {'L', 8, 0, 0, 199, -1},    {'L', 8, 160, 48, 167, -1}, {'L', 1, 0, 4, 197, 15},
      {'L', 1, 20, 90, 139, 319}, {'L', 1, 21, -1, -1, -1},   {'R', 8, 141, 48, 167, -1},
      {'R', 8, 319, 0, 199, -1},  {'R', 8, 140, -1, -1, -1},  {'R', 1, 0, -1, -1, -1},
      {'R', 1, 1, 6, 195, -1},    {'R', 16, 300, -1, -1, -1}, {'R', 16, 319, 0, 199, 319},
  };
  with_buffers([&] {
    for (const Case& c : cases) {
      const Probe p = probe(c.side == 'L' ? hinged_left(c.n) : hinged_right(c.n));
      const std::string where = name(c.side, c.n) + ", column " + std::to_string(c.x);
      EXPECT_EQ(p.span(c.x), std::make_pair(c.top, c.bottom)) << where;
      // The source column is read at the middle drawn row, for example row 100 for a span of 4 to
      // 197.
      if (c.source_column >= 0) {
        EXPECT_EQ(p.column_at(c.x, (c.top + c.bottom) / 2), c.source_column) << where;
      }
    }
    const Probe half = probe(hinged_left(8));
    // Column 80 lies halfway between spans 0 to 199 and 48 to 167, so it covers about rows 24 to
    // 183. Row 100 is 76 of 160 rows down, and 76 * 200 / 160 = 95. Halfway across the 320 source
    // columns is 160.
    EXPECT_EQ(half.row_at(80, 100), 95);
    EXPECT_EQ(half.column_at(80, 100), 160);
  });
}

TEST(InfoPageTurn, EveryGeometryDrawsAWholeTrapezoidFromInsideThePage) {
  with_buffers([] {
    for (int16_t n = 1; n <= 16; ++n) {
      for (const char side : {'L', 'R'}) {
        const Probe p = probe(side == 'L' ? hinged_left(n) : hinged_right(n));
        const std::string where = name(side, n);
        const int first = side == 'L' ? 0 : 20 * n - 19;
        // At n = 16 the free edge would be column 320, one past the screen, so the last drawn
        // column is 319.
        const int last = side == 'L' ? std::min(20 * n, 319) : 319;
        int previous_column = -1;
        for (int x = 0; x < 320; ++x) {
          const auto [top, bottom] = p.span(x);
          if (x < first || x > last) {
            ASSERT_EQ(top, -1) << where << ": column " << x << " is outside the trapezoid";
            continue;
          }
          ASSERT_GE(top, 0) << where << ": column " << x << " is not drawn";
          // One whole source column per drawn column, squeezed in; columns rise to the right.
          const int column = p.column_at(x, top);
          // Equal columns are allowed because the sampling can repeat one: at full size, screen
          // columns 99 and 100 both show source column 99.
          ASSERT_GE(column, previous_column) << where << ", column " << x;
          ASSERT_LE(column, 319) << where << ", column " << x;
          previous_column = column;
          // The top row is drawn, so from there on previous_row is at least 0, and a hole, which
          // reads as -1, fails the comparison.
          int previous_row = -1;
          for (int y = top; y <= bottom; ++y) {
            ASSERT_EQ(p.column_at(x, y), column) << where << " at (" << x << ", " << y << ")";
            ASSERT_GE(p.row_at(x, y), previous_row) << where << " at (" << x << ", " << y << ")";
            previous_row = p.row_at(x, y);
          }
          ASSERT_LE(previous_row, 199) << where;
        }
        // The edge at full height, and the free edge 6 rows lower and 4 higher per step.
        if (side == 'L') {
          // Leaves out n = 16, whose free edge at column 320 cannot be seen.
          if (20 * n <= 319) {
            EXPECT_EQ(p.span(20 * n), std::make_pair(96 - 6 * n, 135 + 4 * n)) << where;
          }
        } else {
          EXPECT_EQ(p.span(319), std::make_pair(0, 199)) << where;
        }
      }
    }
  });
}

// Runs a whole turn between two plain pages and keeps each picture presented.
std::vector<vpc::Picture> frames_of(void (*turn)(), uint32_t* ticks) {
  TestPc pc;
  std::vector<vpc::Picture> frames;
  uint64_t changes = 0;
  // Runs whenever the program waits. The picture is kept before the tick is given, because the
  // tick may let the program go on to its next frame.
  pc.host.on_idle = [&](vpc::Machine& m) {
    // A frame can stay up over several waits; comparing the change count keeps it from being
    // stored twice.
    if (m.vga().changes() != changes) {
      changes = m.vga().changes();
      frames.push_back(pc.picture());
    }
    m.timer_tick();
  };
  pc.run([&] {
    start_as_the_viewer();
    // The ramp goes no higher than 99, so 200 and 210 tell the leaving page, the arriving page and
    // the background apart.
    std::fill_n(page_from, kPageBytes, uint8_t{200});
    std::fill_n(page_to, kPageBytes, uint8_t{210});
    changes = pc.machine->vga().changes();  // the mode set is no frame
    const uint32_t start = read_tick_count();
    turn();
    *ticks = read_tick_count() - start;
  });
  return frames;
}

bool under_logo(int x, int y) {
  return x >= 50 && x <= 261 && y >= 5 && y <= 28 &&
         assets::logo_image[(y - 5) * 212 + x - 50] != 0;
}

// Checks that a frame shows `value` in geometry side(n) over the ramp, with the logo.
void expect_frame(const vpc::Picture& f, char side, int n, uint8_t value,
                  const std::string& where) {
  auto expect_at = [&](int x, int y, int expected, const char* what) {
    // Points off the screen or covered by an opaque logo pixel are skipped, so callers need no
    // special cases. L(16) puts the free edge at x = 320, and L(13) puts its top at (260, 18),
    // inside the logo's rectangle.
    if (x < 0 || x > 319 || under_logo(x, y)) return;
    EXPECT_EQ(int(pixel(f, x, y)), expected)
        << where << ": " << what << " (" << x << ", " << y << ")";
  };
  if (side == 'L') {
    expect_at(20 * n, 96 - 6 * n, value, "top of the free edge");
    expect_at(20 * n, 135 + 4 * n, value, "bottom of the free edge");
    // One row above the edge the ramp must show, at half the row number: for n = 8 that is row 47
    // with value 23.
    expect_at(20 * n, 95 - 6 * n, (95 - 6 * n) / 2, "ramp above the free edge");
    expect_at(20 * n + 1, 120, 60, "ramp right of the free edge");
    expect_at(0, 120, value, "the hinge");
  } else {
    // Row 120 lies within the free edge at every step, as its top is at most row 96 and its bottom
    // at least row 135. At n = 1 this point is column 0, the only column left to the ramp.
    expect_at(20 * n - 20, 120, 60, "ramp left of the free edge");
    expect_at(20 * n - 19, 120, value, "beside the free edge");
    expect_at(319, 0, value, "top of the hinge");
    expect_at(319, 199, value, "bottom of the hinge");
  }
  // The logo's first opaque pixel is presented on every frame.
  int i = 0;
  while (assets::logo_image[i] == 0) ++i;
  // i counts along rows of 212 pixels, so its remainder and quotient give the place within the
  // logo, which starts at (50, 5).
  EXPECT_EQ(pixel(f, 50 + i % 212, 5 + i / 212), assets::logo_image[i]) << where << ": the logo";
}

TEST(InfoPageTurn, ATurnPresentsItsThirtyTwoFramesInOrder) {
  struct Case {
    const char* what;
    void (*turn)();
  };
  for (const Case& c : {Case{"forward", turn_forward}, Case{"backward", turn_backward}}) {
    uint32_t ticks = 0;
    const std::vector<vpc::Picture> frames = frames_of(c.turn, &ticks);
    ASSERT_EQ(frames.size(), 32u) << c.what;
    EXPECT_GE(ticks, 32u) << c.what << ": each frame is held until the tick count moves";
    for (int k = 0; k < 32; ++k) {
      // Frames 1 to 16 show page_from and frames 17 to 32 show page_to.
      const bool leaving = k < 16;
      const uint8_t value = leaving ? 200 : 210;
      const std::string where = std::string(c.what) + ", frame " + std::to_string(k + 1);
      if (c.turn == turn_forward) {
        // Forward counts down twice: L(16) to L(1), then R(16) to R(1). For k = 20 the step is 16
        // - 4 = 12.
        expect_frame(frames[size_t(k)], leaving ? 'L' : 'R', 16 - k % 16, value, where);
      } else {
        // Backward plays the same geometries in reverse: R(1) to R(16), then L(1) to L(16). For k
        // = 20 the step is 1 + 4 = 5.
        expect_frame(frames[size_t(k)], leaving ? 'R' : 'L', 1 + k % 16, value, where);
      }
    }
  }
}

}  // namespace
