#include "info/page_turn.h"

#include <algorithm>
#include <cstring>

#include "common/pc.h"
#include "info/page_buffers.h"

namespace info {

using namespace vk;

namespace {

constexpr int16_t kFramesPerPhase = 16;
// Every turn squeezes a whole page.
constexpr auto kSourceWidth = static_cast<int16_t>(kPageWidth);
constexpr auto kSourceLastRow = static_cast<int16_t>(kPageHeight - 1);  // an index, not a count

// a * b / d as a 16-bit program computes it: the product kept to 16 signed bits, the
// quotient truncated toward zero.
int16_t scale16(int16_t a, int16_t b, int16_t d) {
  const auto product = static_cast<int16_t>(a * b);
  return static_cast<int16_t>(product / d);
}

// step * position / 100 in 16 unsigned bits: a source position from a factor in hundredths.
uint16_t from_hundredths(uint16_t step, int16_t position) {
  const auto product = static_cast<uint16_t>(step * static_cast<uint16_t>(position));
  return static_cast<uint16_t>(product / 100u);
}

void show_frame(const uint8_t* source, const Trapezoid& shape) {
  const uint32_t sample = read_tick_count();
  compose_frame(source, shape);
  wait_next_tick(sample);
}

}  // namespace

Trapezoid hinged_left(int16_t n) {
  return Trapezoid{-1,
                   199,
                   static_cast<int16_t>(20 * n),
                   static_cast<int16_t>(135 + 4 * n),
                   200,
                   static_cast<int16_t>(40 + 10 * n)};
}

Trapezoid hinged_right(int16_t n) {
  return Trapezoid{static_cast<int16_t>(20 * n - 20),
                   static_cast<int16_t>(199 - 4 * n),
                   319,
                   199,
                   static_cast<int16_t>(200 - 10 * n),
                   200};
}

void fill_ramp_background() {
  // Each band of two rows is one value: the bytes of 320 word stores of k in both halves.
  for (uint16_t k = 0; k < kPageHeight / 2; ++k)
    std::memset(work_buffer + 2u * k * kPageWidth, k, 2u * kPageWidth);
}

void warp_page(const uint8_t* source, int16_t x_left, int16_t bottom_left, int16_t x_right,
               int16_t bottom_right, int16_t height_left, int16_t height_right, int16_t src_width,
               int16_t src_last_row) {
  const auto width = static_cast<int16_t>(x_right - x_left);
  if (width < 1) return;                          // no column to draw, and no division by zero
  if (src_width < 1 || src_last_row < 0) return;  // no source picture
  const auto bottom_rise = static_cast<int16_t>(bottom_left - bottom_right);
  const auto top_fall = static_cast<int16_t>((height_left - height_right) - bottom_rise);
  const auto top_left = static_cast<int16_t>(bottom_left - height_left);  // row above k = 1
  // Source columns per drawn column, in hundredths, truncated first.
  const auto column_step =
      static_cast<uint16_t>(100u * static_cast<uint16_t>(src_width) / static_cast<uint16_t>(width));
  for (int16_t c = width; c >= 1; --c) {
    const auto x = static_cast<int16_t>(x_left + c);
    if (x < 0 || x >= static_cast<int16_t>(kPageWidth)) continue;
    const int16_t t = scale16(bottom_rise, c, width);
    const int16_t u = scale16(top_fall, c, width);
    const auto height = static_cast<int16_t>(height_left - t - u);
    if (height < 1) continue;
    // Where the step divides evenly the last drawn column would land one past the
    // source's last column (at the last row, past the page's last byte): keep it in.
    const uint16_t sx =
        std::min(from_hundredths(column_step, c), static_cast<uint16_t>(src_width - 1));
    const auto row_step = static_cast<uint16_t>(100u * static_cast<uint16_t>(src_last_row) /
                                                static_cast<uint16_t>(height));
    const auto top = static_cast<int16_t>(top_left + u);
    for (int16_t k = height; k >= 1; --k) {
      const auto y = static_cast<int16_t>(top + k);
      if (y < 0 || y >= static_cast<int16_t>(kPageHeight)) continue;  // never in a turn
      const uint16_t sy = from_hundredths(row_step, k);
      work_buffer[y * kPageWidth + x] =
          source[uint32_t{sy} * static_cast<uint16_t>(src_width) + sx];
    }
  }
}

uint32_t read_tick_count() {
  const uint16_t low = read16(kBiosDataSegment, kTickCountLow);
  const uint16_t high = read16(kBiosDataSegment, kTickCountHigh);
  return uint32_t{low} | uint32_t{high} << 16;
}

void wait_next_tick(uint32_t sample) {
  while (read_tick_count() == sample) {
  }
}

void compose_frame(const uint8_t* source, const Trapezoid& shape) {
  fill_ramp_background();
  warp_page(source, shape.x_left, shape.bottom_left, shape.x_right, shape.bottom_right,
            shape.height_left, shape.height_right, kSourceWidth, kSourceLastRow);
  present_work();
}

void turn_forward() {
  for (int16_t n = kFramesPerPhase; n >= 1; --n) show_frame(page_from, hinged_left(n));
  for (int16_t n = kFramesPerPhase; n >= 1; --n) show_frame(page_to, hinged_right(n));
}

void turn_backward() {
  for (int16_t n = 1; n <= kFramesPerPhase; ++n) show_frame(page_from, hinged_right(n));
  for (int16_t n = 1; n <= kFramesPerPhase; ++n) show_frame(page_to, hinged_left(n));
}

}  // namespace info
