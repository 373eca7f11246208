/*
 * Turns the page's events into calls on the key backlog and the screen. Physical keys are pressed
 * and released by events of their own, while a tap brings only its press: taps_ remembers it and
 * ticked() counts it down to the release. Losing the focus drops the taps still waiting.
 */
#include "host/web/page_input.h"

#include <algorithm>

#include "host/shared/cp437.h"
#include "host/shared/key_tap.h"
#include "host/web/browser_keys.h"

namespace host::web {

namespace {

// KeyboardEvent.key names a key without a character by a word ("Enter", "Dead"); a
// character is a single code point.
bool is_character(std::string_view key) {
  // Code points are counted, not bytes: "é" passes with its two bytes, "Dead" has four and does
  // not.
  return decode_utf8(key).size() == 1;
}

// The lower-case ASCII letter the layout types, or 0 for anything else: "Q" gives 'q', while "1",
// "é" and "Enter" give 0.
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
      // A code not in the table still goes on, with position 0 and no key, so a character it types
      // is not lost.
      const BrowserKey at = browser_key(event.code);
      HostKeyEvent key;
      key.position = at.position;
      key.key = at.key;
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
      backlog_.key_up(browser_key(event.code).position);
      break;
    case PageEvent::Kind::kTap: {
      // A second tap of a key still held only holds it longer, as a finger would.
      const auto held = std::find_if(taps_.begin(), taps_.end(),
                                     [&](const Tap& tap) { return tap.code == event.code; });
      if (held != taps_.end()) {
        // No second press is sent and no second entry made; the countdown just starts again, so
        // one release follows.
        held->ticks_left = kTapTicks;
        break;
      }
      // A tap leaves shift, ctrl, num lock and the layout's letter at their defaults and sends no
      // text.
      const BrowserKey at = browser_key(event.code);
      HostKeyEvent key;
      key.position = at.position;
      key.key = at.key;
      backlog_.key_down(key);
      taps_.push_back(Tap{event.code, kTapTicks});
      break;
    }
    case PageEvent::Kind::kText:
      if (const size_t left_out = backlog_.paste(event.text); left_out > 0)
        report_left_out(left_out, KeyBacklog::kPasteLimit);
      break;
    case PageEvent::Kind::kBlur:
      backlog_.focus_lost(keys_, machine.keyboard());
      // Without this, ticked() would later send releases for taps from before the focus was lost.
      taps_.clear();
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

// To be called once for each timer tick, since ticks_left counts calls.
void PageInput::ticked() {
  for (Tap& tap : taps_)
    if (--tap.ticks_left == 0) backlog_.key_up(browser_key(tap.code).position);
  // Finished taps go after the loop, which must not lose its place in taps_; the next tap of that
  // key is then a fresh press.
  std::erase_if(taps_, [](const Tap& tap) { return tap.ticks_left == 0; });
}

}  // namespace host::web
