/*
 * Fixes column, colour and shadow, so that callers choose only the row and text.
 */
#include "apply/screen_layout.h"

#include "apply/text_shadowed.h"

namespace apply {

void draw_prompt(uint16_t y, const vk::CountedString& text) {
  draw_text_shadowed(kTextColumn, y, kPromptColour, 1, text);
}

}  // namespace apply
