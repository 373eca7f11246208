#pragma once
#include <cstdint>

namespace vk {

// The whole state of the program's random numbers: 0 at every start, never reseeded,
// so every run draws the same sequence.
extern uint32_t rand_seed;

// Advances rand_seed (x * 134775813 + 1 mod 2^32) and returns the top of new state * n:
// a number in 0..n-1, or 0 when n is 0.
uint16_t random_below(uint16_t n);

}  // namespace vk
