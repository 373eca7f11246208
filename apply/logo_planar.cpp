/*
 * Copies the logo's opaque pixels to the planar screen one by one, shifting their values into the
 * upper half of the palette.
 */
#include "apply/logo_planar.h"

#include "apply/planar_screen.h"
#include "common/logo.h"

namespace apply {

using namespace vk;

void draw_logo_planar(uint16_t x, uint16_t y) {
  const uint8_t* image = logo_image();
  for (unsigned row = 0; row < kLogoHeight; ++row)
    for (unsigned column = 0; column < kLogoWidth; ++column) {
      // The mapping cannot overflow a byte: 1 becomes 128 and 255 stays 255.
      const uint8_t v = image[row * kLogoWidth + column];
      if (v != 0)
        plot_planar(static_cast<uint16_t>(x + column), static_cast<uint16_t>(y + row),
                    static_cast<uint8_t>(128 + (v >> 1)));
    }
}

}  // namespace apply
