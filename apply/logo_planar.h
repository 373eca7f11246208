#pragma once
#include <cstdint>

namespace apply {

// Draws the group's logo with its top-left pixel at (x, y) on the planar screen: each
// opaque value v becomes entry 128 + v / 2, in the static half of the palette that the
// tick handler never touches. Transparent pixels (0) leave the backdrop showing.
void draw_logo_planar(uint16_t x, uint16_t y);

}  // namespace apply
