#pragma once
#include <cstdint>

namespace host {

// How many timer ticks a tap holds its key: long enough for a program that samples port
// 60h between the frames of its animation to see the key down.
inline constexpr uint32_t kTapTicks = 2;

}  // namespace host
