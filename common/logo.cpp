/*
 * Overlays bytes so that the background shows through zero pixels.
 */
#include "common/logo.h"

namespace vk {

void copy_nonzero(const uint8_t* source, uint8_t* destination, uint16_t n) {
  for (uint16_t i = 0; i < n; ++i)
    if (source[i] != 0) destination[i] = source[i];
}

}  // namespace vk
