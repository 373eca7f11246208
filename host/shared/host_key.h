#pragma once
// What a host's key is on the PC. Each host looks up the PC key at its key's position
// once (the window by SDL's scancode, the page by the browser's code name); the rest
// depends on the PC key alone.
#include <cstdint>
#include <optional>

#include "pc/pc_keys.h"

namespace host {

// A key event of the host's keyboard.
struct HostKeyEvent {
  // The host's own number for the key's position. Two positions can be one PC key (both
  // Ctrl keys, both Enter keys), and are told apart by it.
  uint32_t position = 0;
  std::optional<vpc::PcKeyId> key;  // none: the PC has no such key
  bool repeat = false;              // the host's own key repeat
  bool shift = false;
  bool ctrl = false;
  bool num_lock = true;
  // The letter a..z that the layout puts on this key, if it is a letter; 0 otherwise.
  // Ctrl+letter follows it, as KEYB does on a PC.
  char layout_letter = 0;
};

// A host key as the PC sees it.
struct HostKey {
  const vpc::PcKey* key = nullptr;  // nullptr: the PC has no such key
  // The key's character depends on the keyboard layout (letters, digits, punctuation), so
  // it is taken from the text the host's layout gives, not from the US legend.
  bool layout_text = false;
};

// The PC key of an event. The keypad keys give digits with Num Lock on; with it off they
// are the cursor keys they double as (Home, Up, ...).
HostKey host_key(const HostKeyEvent& event);

}  // namespace host
