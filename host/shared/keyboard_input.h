#pragma once
// A host's keyboard as the PC's: the host's key events (by position) and the text its
// layout types become make and break codes on port 60h and entries in the BIOS queue,
// repeated by the PC's own typematic repeat. Hosts call these from their event handling,
// in the order the events came: a key's down event, then the text it typed, if any.
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "host/shared/host_key.h"
#include "pc/keyboard.h"
#include "pc/time.h"

namespace host {

class KeyboardInput {
 public:
  // A key went down at `now`. The host's own repeats are ignored, and so is the text they
  // type: the PC repeats the key it holds itself. A repeat of a key other than the one
  // that went down last is no repeat, and counts as a press.
  //  - With Ctrl held the key queues its Ctrl code at once (Ctrl+letter 1..26 for the
  //    letter the layout prints, Ctrl+Backspace 127) or nothing.
  //  - A key whose legend depends on the layout (letters, digits, punctuation) goes down
  //    with no character; the text that follows supplies it (text_input).
  //  - Any other key queues the US table's code at once (Enter 13, Esc 27, arrows 0, ...).
  void key_down(vpc::Keyboard& keyboard, const HostKeyEvent& event, vpc::Time now);
  // The key at this position came up. A PC make code that two host keys share (both Ctrl
  // keys, both Enter keys) is released when the last of them is.
  void key_up(vpc::Keyboard& keyboard, uint32_t position);
  // Text the host's layout typed, UTF-8, in code page 437 (characters it lacks are
  // dropped). Right after a layout key went down, the first character becomes that key's
  // (queued and repeated with it) and any further ones are queued alone; after a key that
  // had its character already, or a host repeat, the text is dropped; otherwise (an input
  // method) every character is queued alone.
  void text_input(vpc::Keyboard& keyboard, std::string_view utf8);
  // The host lost the focus, so releases of keys held now will not arrive: the PC sees
  // every held key released.
  void release_all(vpc::Keyboard& keyboard);

 private:
  enum class TextFor { kNothing, kKeyDown, kDropped };

  TextFor next_text_ = TextFor::kNothing;
  std::optional<uint32_t> text_key_;                // the position that went down last
  std::vector<std::pair<uint32_t, uint8_t>> held_;  // positions held, with their make code
};

}  // namespace host
