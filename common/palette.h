#pragma once
#include <cstdint>

namespace vk {

// Writes one palette entry through the DAC: its index to port 3C8h, then red, green and
// blue (0..63) to 3C9h. The four writes are kept together, with the timer tick held out,
// so that a tick handler that also writes the DAC cannot split them.
void set_dac_entry(uint8_t index, uint8_t r, uint8_t g, uint8_t b);

// Writes entries first..last (last included, 255 allowed) with colours interpolated
// linearly from (r0, g0, b0) at first to (r1, g1, b1) at last; the 16-bit signed
// quotient truncates toward zero. Nothing is written when first > last; callers never
// pass first == last.
void palette_ramp(uint8_t first, uint8_t last, uint8_t r0, uint8_t g0, uint8_t b0, uint8_t r1,
                  uint8_t g1, uint8_t b1);

}  // namespace vk
