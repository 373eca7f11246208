#pragma once
#include <cstdint>
#include <string_view>

#include "common/counted_string.h"

// What apply's two screens, the form and the closing screen, share: the logo's place and
// the column and colour of the lines that speak to the applicant.

namespace apply {

inline constexpr uint16_t kLogoX = 20;
inline constexpr uint16_t kLogoY = 20;
// The left edge of the title, of the questions and of the closing screen's lines.
inline constexpr uint16_t kTextColumn = 12;
// The colour of the questions and of the closing screen's lines.
inline constexpr uint8_t kPromptColour = 240;

// A question or a line of the closing screen at row y, in the text column and the prompt
// colour, over its shadow.
void draw_prompt(uint16_t y, const vk::CountedString& text);
inline void draw_prompt(uint16_t y, std::string_view text) {
  draw_prompt(y, vk::CountedString::from(text));
}

}  // namespace apply
