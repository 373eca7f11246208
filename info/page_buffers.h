#pragma once
#include <cstdint>

// The viewer's off-screen pictures. A PageBuffer has the layout of the mode 13h screen:
// 320 x 200 palette indices, row-major, pixel (x, y) at byte y * 320 + x. While a page
// is composed, 0 marks a pixel nothing has been drawn on yet.

namespace info {

inline constexpr uint16_t kPageWidth = 320;
inline constexpr uint16_t kPageHeight = 200;
inline constexpr uint32_t kPageBytes = uint32_t{kPageWidth} * kPageHeight;  // 64000

// The four blocks obtained at start-up, each living for the whole run.
extern uint8_t* work_buffer;  // the canvas: pages and frames are drawn here, then presented
extern uint8_t* page_from;    // the page being left during a turn
extern uint8_t* page_to;      // the page being entered during a turn
extern uint8_t* logo_copy;    // the viewer's own copy of the logo, 212 x 24

// Obtains work_buffer, page_from, page_to and logo_copy from DOS, in this order. A block
// that cannot be had ends the program with runtime error 203 at once.
void obtain_page_buffers();
// Gives the four blocks back to DOS, in the order they were obtained.
void release_page_buffers();

// Sets all of work_buffer to 0.
void clear_work();
// Gives every pixel of work_buffer that is still 0 the checkered noise backdrop: base 25
// or 45 by 32 x 20 cells, plus one random number 0..9 drawn per empty pixel, visited row
// by row. Drawn pixels keep their value and draw no number.
void fill_backdrop();
// Copies work_buffer into `target`, unchanged.
void store_page(uint8_t* target);
// Lays the logo over work_buffer at columns 50..261 of rows 5..28 (its 0 pixels let the
// canvas show through), then copies work_buffer to the screen as 16000 32-bit moves.
void present_work();

}  // namespace info
