#pragma once
// The VGA's picture in the pixel formats hosts show.
#include <array>
#include <cstdint>
#include <vector>

#include "pc/vga.h"

namespace host {

// A DAC component (0..63) widened to 8 bits as (v << 2) | (v >> 4), so 63 becomes 255.
inline uint8_t widen_component(uint8_t v) {
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// The palette's entries widened, as 32-bit pixels 0x00RRGGBB.
std::array<uint32_t, 256> xrgb8888_palette(const vpc::Picture& picture);

// The picture as 32-bit pixels 0x00RRGGBB, row-major, for a window's texture.
void to_xrgb8888(const vpc::Picture& picture, std::vector<uint32_t>* pixels);

// The picture as bytes R, G, B, 255 per pixel, row-major, for a web page's ImageData.
void to_rgba8888(const vpc::Picture& picture, std::vector<uint8_t>* bytes);

}  // namespace host
