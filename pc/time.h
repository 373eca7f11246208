#pragma once
#include <cstdint>

namespace vpc {

// Virtual time, in units of 1 / (1193182 * 70) s. In these units the timer tick
// (65536 clocks of the 1193182 Hz timer input), the 70 Hz display refresh and the
// keyboard's typematic delays are all whole numbers.
using Time = uint64_t;

inline constexpr Time kTimerInputHz = 1193182;
inline constexpr Time kUnitsPerSecond = kTimerInputHz * 70;
inline constexpr Time kTickPeriod = 65536 * 70;               // about 54.9 ms, 18.2 ticks a second
inline constexpr Time kRefreshPeriod = kTimerInputHz;         // 70 refreshes a second
inline constexpr Time kTypematicDelay = kUnitsPerSecond / 2;  // 500 ms before a held key repeats
inline constexpr Time kTypematicPeriod = kUnitsPerSecond / 10;  // then 10 repeats a second

}  // namespace vpc
