#pragma once
// Where the keys of the host's keyboard are on the PC's.
#include <SDL_scancode.h>

#include <cstdint>

#include "pc/pc_keys.h"

// Make codes of keys that the US key table has no entry for.
inline constexpr uint8_t kRightShiftMake = 0x36;
inline constexpr uint8_t kAltMake = 0x38;

// A host key as the PC sees it.
struct HostKey {
  const vpc::PcKey* key = nullptr;  // nullptr: the PC has no such key
  // The key's character depends on the keyboard layout (letters, digits, punctuation), so
  // it is taken from the text input that follows the key event, not from the US legend.
  bool layout_text = false;
};

// The PC key at the place of an SDL scancode (scancodes name positions, not legends).
// Both Ctrl keys are the PC's Ctrl, both Alt keys its Alt, and the keypad's Enter its
// Enter. The keypad keys give digits with Num Lock on; with it off they are the cursor
// keys they double as (Home, Up, ...).
HostKey host_key(SDL_Scancode scancode, bool num_lock);
