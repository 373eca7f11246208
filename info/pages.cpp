/*
 * Draws a page's lines on an empty canvas in title or glow style, then fills the backdrop, which
 * must come last because it takes only pixels still 0.
 */
#include "info/pages.h"

#include "info/page_buffers.h"
#include "info/text_glow.h"

namespace info {

using namespace vk;

void compose_page(const PageLayout& layout, uint8_t* target) {
  clear_work();
  for (uint8_t i = 0; i < layout.count; ++i) {
    const PageLine& line = layout.lines[i];
    if (line.style.title) {
      draw_title_glow(line.x, line.y, line.text);
    } else {
      draw_text_glow(line.x, line.y, line.style.colour, line.text);
    }
  }
  fill_backdrop();
  store_page(target);
}

}  // namespace info
