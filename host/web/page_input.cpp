#include "host/web/page_input.h"

#include "host/shared/cp437.h"

namespace web {

namespace {

// KeyboardEvent.key names a key without a character by a word ("Enter", "Dead"); a
// character is a single code point.
bool is_character(std::string_view key) {
  return decode_utf8(key).size() == 1;
}

char layout_letter(std::string_view key) {
  if (key.size() != 1) return 0;
  const char c = key[0];
  if (c >= 'a' && c <= 'z') return c;
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return 0;
}

}  // namespace

void PageInput::apply(vpc::Machine& machine, const PageEvent& event) {
  switch (event.kind) {
    case PageEvent::Kind::kKeyDown: {
      HostKeyEvent key;
      key.code = event.code;
      key.shift = event.shift;
      key.ctrl = event.ctrl;
      key.num_lock = event.num_lock;
      key.layout_letter = layout_letter(event.key);
      backlog_.key_down(key);
      // A browser gives the key's text with the key itself.
      if (is_character(event.key)) backlog_.text_input(event.key);
      break;
    }
    case PageEvent::Kind::kKeyUp:
      backlog_.key_up(event.code);
      break;
    case PageEvent::Kind::kBlur:
      backlog_.focus_lost(keys_, machine.keyboard());
      break;
    case PageEvent::Kind::kResize:
      screen_.resize(event.width, event.height);
      break;
    case PageEvent::Kind::kMotion:
      screen_.present_now(machine);
      break;
    case PageEvent::Kind::kAdvance:
    case PageEvent::Kind::kNone:
      break;
  }
}

}  // namespace web
