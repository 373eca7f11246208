#include "host/shared/picture.h"

#include <array>

namespace {

// Each of the palette's entries as the pixel value of one output format.
template <typename Pixel, typename Pack>
std::array<Pixel, 256> palette_lookup(const vpc::Picture& picture, Pack pack) {
  std::array<Pixel, 256> lookup;
  for (size_t i = 0; i < 256; ++i) {
    const vpc::Rgb6 c = picture.palette[i];
    lookup[i] = pack(widen_component(c.r), widen_component(c.g), widen_component(c.b));
  }
  return lookup;
}

}  // namespace

void to_xrgb8888(const vpc::Picture& picture, std::vector<uint32_t>* pixels) {
  const auto lookup = palette_lookup<uint32_t>(picture, [](uint8_t r, uint8_t g, uint8_t b) {
    return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
  });
  pixels->resize(picture.indices.size());
  uint32_t* out = pixels->data();
  for (const uint8_t index : picture.indices) *out++ = lookup[index];
}

void to_rgba8888(const vpc::Picture& picture, std::vector<uint8_t>* bytes) {
  using Rgba = std::array<uint8_t, 4>;
  const auto lookup = palette_lookup<Rgba>(picture, [](uint8_t r, uint8_t g, uint8_t b) {
    return Rgba{r, g, b, 255};
  });
  bytes->resize(picture.indices.size() * 4);
  uint8_t* out = bytes->data();
  for (const uint8_t index : picture.indices) {
    const Rgba& rgba = lookup[index];
    for (const uint8_t component : rgba) *out++ = component;
  }
}
