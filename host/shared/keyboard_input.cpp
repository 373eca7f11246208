/*
 * Turns each host key event into a press of a make code, with its character if that is known
 * already, and pairs later text with the press. key_down leaves in next_text_ what the next
 * text_input call does with its text, and held_ remembers the make code each position pressed, so
 * calls must come in event order for text and releases to match.
 */
#include "host/shared/keyboard_input.h"

#include <algorithm>
#include <optional>

#include "host/shared/cp437.h"
#include "pc/pc_keys.h"

namespace host {

namespace {

std::optional<uint8_t> ctrl_character(const vpc::PcKey& key, const HostKeyEvent& event) {
  // The layout's letter wins over the US table, so a key that prints c gives 'c' - 'a' + 1 = 3
  // wherever it sits.
  if (event.layout_letter >= 'a' && event.layout_letter <= 'z')
    return static_cast<uint8_t>(event.layout_letter - 'a' + 1);
  return vpc::bios_character(key, event.shift, true);
}

}  // namespace

void KeyboardInput::key_down(vpc::Keyboard& keyboard, const HostKeyEvent& event, vpc::Time now) {
  // Only the key pressed last repeats. A host repeat of another key is a new press whose
  // release the host took for part of a repeat (SDL on X11 does, for a release and a
  // later press of the same key with the same timestamp, as synthetic bursts have).
  const bool host_repeat = event.repeat && event.position == text_key_;
  text_key_ = event.position;
  if (host_repeat) {
    next_text_ = TextFor::kDropped;
    return;
  }
  const HostKey host = host_key(event);
  if (host.key == nullptr) {
    next_text_ = TextFor::kNothing;
    return;
  }
  const auto held = std::find_if(held_.begin(), held_.end(),
                                 [&](const auto& entry) { return entry.first == event.position; });
  // The make code is kept from the press, so a Num Lock change before the release still releases
  // the code that went down; a position already held is not entered twice.
  if (held == held_.end()) held_.emplace_back(event.position, host.key->make_code);
  if (host.layout_text && !event.ctrl) {
    keyboard.press(host.key->make_code, std::nullopt, now);
    next_text_ = TextFor::kKeyDown;
    return;
  }
  keyboard.press(host.key->make_code,
                 event.ctrl ? ctrl_character(*host.key, event)
                            : vpc::bios_character(*host.key, event.shift, false),
                 now);
  next_text_ = TextFor::kDropped;
}

void KeyboardInput::key_up(vpc::Keyboard& keyboard, uint32_t position) {
  if (position == text_key_) next_text_ = TextFor::kNothing;
  const auto held = std::find_if(held_.begin(), held_.end(),
                                 [&](const auto& entry) { return entry.first == position; });
  if (held == held_.end()) return;
  const uint8_t make = held->second;
  held_.erase(held);
  if (std::none_of(held_.begin(), held_.end(),
                   [&](const auto& entry) { return entry.second == make; }))
    keyboard.release(make);
}

void KeyboardInput::text_input(vpc::Keyboard& keyboard, std::string_view utf8) {
  const TextFor text_for = next_text_;
  // Cleared before any return, so one press claims one text; a second text is queued alone.
  next_text_ = TextFor::kNothing;
  if (text_for == TextFor::kDropped) return;
  bool attach = text_for == TextFor::kKeyDown;
  for (const char32_t c : decode_utf8(utf8)) {
    const std::optional<uint8_t> code = cp437_from_unicode(c);
    // Skipped without clearing attach, so the key takes the first character the code page has.
    if (!code) continue;
    if (attach) {
      keyboard.attach_character(*code);
      attach = false;
    } else {
      keyboard.queue_character(*code);
    }
  }
}

void KeyboardInput::release_all(vpc::Keyboard& keyboard) {
  keyboard.release_all();
  held_.clear();
  next_text_ = TextFor::kNothing;
}

}  // namespace host
