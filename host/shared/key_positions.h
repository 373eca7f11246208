#pragma once
// Where the keys of a host's keyboard are on the PC's. Hosts name a key by its position,
// with the names of the W3C KeyboardEvent.code values ("KeyQ" is the key right of Tab,
// whatever the layout prints on it); the window translates SDL's scancodes, which also
// name positions, into these names.
#include <cstdint>
#include <string_view>

#include "pc/pc_keys.h"

// Make codes of keys that the US key table has no entry for.
inline constexpr uint8_t kRightShiftMake = 0x36;
inline constexpr uint8_t kAltMake = 0x38;

// A host key as the PC sees it.
struct HostKey {
  const vpc::PcKey* key = nullptr;  // nullptr: the PC has no such key
  // The key's character depends on the keyboard layout (letters, digits, punctuation), so
  // it is taken from the text the host's layout gives, not from the US legend.
  bool layout_text = false;
};

// The PC key at a position. Both Ctrl keys are the PC's Ctrl, both Alt keys its Alt, and
// the keypad's Enter its Enter. The keypad keys give digits with Num Lock on; with it off
// they are the cursor keys they double as (Home, Up, ...).
HostKey host_key(std::string_view code, bool num_lock);
