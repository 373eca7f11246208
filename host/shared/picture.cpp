/*
 * Converts palette indices to pixels through a 256-entry table built once per picture, so a pixel
 * costs one lookup and an 8-bit index cannot run past the table. Both formats start from
 * xrgb8888_palette and resize the caller's vector to fit.
 */
#include "host/shared/picture.h"

namespace host {

std::array<uint32_t, 256> xrgb8888_palette(const vpc::Picture& picture) {
  std::array<uint32_t, 256> lookup;
  for (size_t i = 0; i < lookup.size(); ++i) {
    const vpc::Rgb6 c = picture.palette[i];
    // Components 63, 32, 0 widen to 255, 130, 0 and pack as 0x00FF8200.
    lookup[i] = uint32_t{widen_component(c.r)} << 16 | uint32_t{widen_component(c.g)} << 8 |
                widen_component(c.b);
  }
  return lookup;
}

void to_xrgb8888(const vpc::Picture& picture, std::vector<uint32_t>* pixels) {
  const auto lookup = xrgb8888_palette(picture);
  pixels->resize(picture.indices.size());
  uint32_t* out = pixels->data();
  for (const uint8_t index : picture.indices) *out++ = lookup[index];
}

void to_rgba8888(const vpc::Picture& picture, std::vector<uint8_t>* bytes) {
  using Rgba = std::array<uint8_t, 4>;
  std::array<Rgba, 256> lookup;
  const auto xrgb = xrgb8888_palette(picture);
  for (size_t i = 0; i < lookup.size(); ++i)
    lookup[i] = Rgba{static_cast<uint8_t>(xrgb[i] >> 16), static_cast<uint8_t>(xrgb[i] >> 8),
                     static_cast<uint8_t>(xrgb[i]), 255};
  bytes->resize(picture.indices.size() * 4);
  uint8_t* out = bytes->data();
  for (const uint8_t index : picture.indices) {
    const Rgba& rgba = lookup[index];
    // Stored byte by byte, so the order R, G, B, 255 does not depend on the processor's byte
    // order.
    for (const uint8_t component : rgba) *out++ = component;
  }
}

}  // namespace host
