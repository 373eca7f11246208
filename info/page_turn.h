#pragma once
#include <cstdint>

// The two-phase page-turn: the leaving page swings away on a hinge at one side of the
// screen, then the arriving page swings in from the other, 16 frames each. Every frame is
// drawn over the colour ramp, presented with the logo and held until the BIOS tick count
// moves on, so a turn lasts 32 ticks.

namespace info {

// The trapezoid a page is squeezed into; the source is always a whole 320 x 200 page.
struct Trapezoid {
  int16_t x_left;        // the column just left of the drawn ones
  int16_t bottom_left;   // bottom row of the left edge
  int16_t x_right;       // the rightmost drawn column
  int16_t bottom_right;  // bottom row of the right edge
  int16_t height_left;   // rows of the left edge
  int16_t height_right;  // rows of the right edge
};

// Hinged at the left, for n = 1..16: drawn columns 0 to 20n, full height at the screen's
// left edge, the free edge at column 20n 40 + 10n rows high.
Trapezoid hinged_left(int16_t n);
// Hinged at the right, for n = 1..16: drawn columns 20n - 19 to 319, full height at
// column 319, the free edge just left of them 200 - 10n rows high.
Trapezoid hinged_right(int16_t n);

// From page_from to page_to, forward: the leaving page in hinged_left(16..1), then the
// arriving one in hinged_right(16..1). Returns after the last frame's wait.
void turn_forward();
// The same backward: page_from in hinged_right(1..16), then page_to in hinged_left(1..16).
void turn_backward();

// Rows 2k and 2k + 1 of work_buffer become k, for k = 0..99.
void fill_ramp_background();

// Draws `source` (a page of src_width columns and src_last_row + 1 rows) squeezed into
// the trapezoid, column by column, into work_buffer; pixels outside it are left alone.
// Columns outside 0..319 are not drawn. The arithmetic is signed 16-bit with truncating
// division, and the source scale factors are truncated in hundredths first. A source
// column is kept below src_width, so no read leaves the source picture.
void warp_page(const uint8_t* source, int16_t x_left, int16_t bottom_left, int16_t x_right,
               int16_t bottom_right, int16_t height_left, int16_t height_right, int16_t src_width,
               int16_t src_last_row);

// The BIOS tick count, read as its low word and then its high word.
uint32_t read_tick_count();
// Returns as soon as the tick count differs from `sample`.
void wait_next_tick(uint32_t sample);

// One frame without its wait: the ramp, the page in the trapezoid, presented.
void compose_frame(const uint8_t* source, const Trapezoid& shape);

}  // namespace info
