#include "info/pages.h"

#include "info/page_buffers.h"
#include "info/text_glow.h"

namespace info {

using namespace vk;

namespace {

void compose(uint8_t page, uint8_t* target) {
  const PageLayout layout = page_layout(page);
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

}  // namespace

void page_gfx(uint8_t* target) {
  compose(1, target);
}
void page_muzak(uint8_t* target) {
  compose(2, target);
}
void page_coding(uint8_t* target) {
  compose(3, target);
}
void page_courriers(uint8_t* target) {
  compose(4, target);
}
void page_headquarters(uint8_t* target) {
  compose(5, target);
}
void page_member_boards(uint8_t* target) {
  compose(6, target);
}
void page_releases(uint8_t* target) {
  compose(7, target);
}
void page_internet(uint8_t* target) {
  compose(8, target);
}

void render_page(uint8_t page, uint8_t* target) {
  switch (page) {
    case 1:
      page_gfx(target);
      break;
    case 2:
      page_muzak(target);
      break;
    case 3:
      page_coding(target);
      break;
    case 4:
      page_courriers(target);
      break;
    case 5:
      page_headquarters(target);
      break;
    case 6:
      page_member_boards(target);
      break;
    case 7:
      page_releases(target);
      break;
    case 8:
      page_internet(target);
      break;
    default:
      break;  // no such page: nothing is touched
  }
}

}  // namespace info
