#pragma once
#include <cstdint>

// apply's 320x400 screen: mode 13h with chain-4 and scan doubling off, so that each of
// the 400 scan lines shows its own row and the four planes are written one at a time.
// Pixel (x, y) is byte y * 80 + x / 4 of plane x % 4.

namespace apply {

inline constexpr uint16_t kScreenWidth = 320;
inline constexpr uint16_t kScreenHeight = 400;

// Sets mode 13h and reprograms it into the planar screen, all memory cleared and all four
// planes enabled for writing.
void enter_planar_mode();

// Sets one pixel; leaves the map mask selecting plane x % 4. No range check: callers keep
// x <= 319 and y <= 399.
void plot_planar(uint16_t x, uint16_t y, uint8_t colour);

// Covers the screen with the noise backdrop: each column climbs by its own step from a
// random start and starts again at 1 past 127. Takes exactly 640 random numbers.
void fill_noise();

}  // namespace apply
