/*
 * Scales a linear congruential generator's state to a range.
 */
#include "common/random.h"

namespace vk {

uint32_t rand_seed = 0;

uint16_t random_below(uint16_t n) {
  rand_seed = static_cast<uint32_t>(rand_seed * 134775813u + 1u);  // wraps modulo 2^32
  // From seed 0, n = 100 gives 0, then 3.
  return static_cast<uint16_t>((static_cast<uint64_t>(rand_seed) * n) >> 32);
}

}  // namespace vk
