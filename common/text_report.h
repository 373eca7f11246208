#pragma once
#include <cstdint>

#include "common/counted_string.h"

// The text renderer's note of what it draws, for hosts that give a screen's text to its
// readers: one record on the screen text port per string, which no picture shows.

namespace vk {

inline constexpr uint8_t kRunShadowed = 0x01;  // drawn over its drop shadow
inline constexpr uint8_t kRunTitle = 0x02;     // a title

// The string `text` drawn with its first cell at (x, y), its top row in `colour` and each
// row below `step` entries darker. An empty text is not reported: it draws nothing.
void report_text_run(uint16_t x, uint16_t y, uint8_t colour, uint8_t step, uint8_t flags,
                     const CountedString& text);

}  // namespace vk
