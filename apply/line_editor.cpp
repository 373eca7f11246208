/*
 * Edits one line of text at a time, with its state in the file-level field object. edit_line
 * resets that object, then loops: redraw, wait for an accepted key, change the text. The drawing
 * functions take position and text from the same object, so they depend on edit_line having set
 * it.
 */
#include "apply/line_editor.h"

#include "apply/planar_screen.h"
#include "apply/text_shadowed.h"
#include "common/pc.h"

namespace apply {

using namespace vk;

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kBlankTop = 180;  // an empty cell's top row; 5 darker per row down

// The running call's field. Set afresh by every edit_line, so nothing carries over.
struct Field {
  int16_t x = 0;
  int16_t y = 0;
  uint8_t max_len = 0;
  CountedString text;
};
Field field;

bool accepted(uint8_t key) {
  return key == kBackspace || key == kEnter || (key >= 32 && key <= 127);
}

// Left edge of cell i (from 1). The field lies on the screen, so this is 0..319.
uint16_t cell_x(unsigned i) {
  return static_cast<uint16_t>(field.x + 8 * (static_cast<int>(i) - 1));
}

void draw_field_char(unsigned i, uint8_t colour) {
  CountedString one;
  one.length = 1;
  one.chars[0] = field.text[i - 1];
  draw_text_shadowed(cell_x(i), static_cast<uint16_t>(field.y), colour, 0, one);
}

}  // namespace

void draw_blank_cell(uint8_t i) {
  const uint16_t left = cell_x(i);
  for (unsigned a = 0; a < 8; ++a)
    for (unsigned b = 0; b < 8; ++b)
      plot_planar(static_cast<uint16_t>(left + a),
                  static_cast<uint16_t>(field.y + static_cast<int>(b)),
                  static_cast<uint8_t>(kBlankTop - 5 * b));
}

void draw_edit_field(bool final) {
  for (unsigned i = 1; i <= field.max_len; ++i) {
    if (i > field.text.length) {
      draw_blank_cell(static_cast<uint8_t>(i));
    } else if (final) {
      draw_field_char(i, kFinalTextColour);
    } else {
      // Drawing a glyph sets only its ink, so a character that replaced another in a full field
      // needs its cell cleared first.
      if (i == field.text.length) draw_blank_cell(static_cast<uint8_t>(i));
      draw_field_char(i, kEditingTextColour);
    }
  }
}

CountedString edit_line(int16_t x, int16_t y, uint8_t max_len) {
  field = Field{x, y, max_len, CountedString{}};
  CountedString& text = field.text;
  for (;;) {
    draw_edit_field(false);
    uint8_t key = read_key();
    while (!accepted(key)) key = read_key();
    if (key == kBackspace) {
      if (text.length > 0) text.chars[--text.length] = 0;
    } else if (key != kEnter) {
      // In a full field the length stays put and the last character is overwritten: with max_len
      // 1, N then Y leaves Y. A max_len of 0 would put the index below the first character.
      if (text.length < max_len) ++text.length;
      text.chars[text.length - 1u] = key;
    }
    // Enter on an empty field only goes round again, so the returned text is never empty.
    if (key == kEnter && text.length > 0) break;
  }
  draw_edit_field(true);
  return text;
}

}  // namespace apply
