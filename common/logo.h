#pragma once
#include <cstdint>

#include "assets/assets.h"

namespace vk {

// The group's logo, the same picture in both programs: 212 x 24 one-byte pixels,
// row-major, 0 transparent, brightness 1..255 elsewhere (the shipped picture uses 4..244).
inline constexpr int kLogoWidth = 212;
inline constexpr int kLogoHeight = 24;
inline const uint8_t* logo_image() {
  return assets::logo_image;
}

// Copies n bytes from source to destination in ascending order, except where the source
// byte is 0: there the destination keeps its own value.
void copy_nonzero(const uint8_t* source, uint8_t* destination, uint16_t n);

}  // namespace vk
