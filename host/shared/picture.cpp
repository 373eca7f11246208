#include "host/shared/picture.h"

#include <array>

void to_xrgb8888(const vpc::Picture& picture, std::vector<uint32_t>* pixels) {
  std::array<uint32_t, 256> lookup;
  for (size_t i = 0; i < 256; ++i) {
    const vpc::Rgb6 c = picture.palette[i];
    lookup[i] = (uint32_t{widen_component(c.r)} << 16) | (uint32_t{widen_component(c.g)} << 8) |
                widen_component(c.b);
  }
  pixels->resize(picture.indices.size());
  uint32_t* out = pixels->data();
  for (const uint8_t index : picture.indices) *out++ = lookup[index];
}
