#pragma once
// The window's keyboard as the PC's: SDL key and text events become make and break codes
// on port 60h and entries in the BIOS queue, repeated by the PC's own typematic repeat.
#include <SDL.h>

#include <array>
#include <cstdint>

#include "pc/keyboard.h"
#include "pc/time.h"

class KeyboardInput {
 public:
  // A key went down at `now`. SDL's own repeats are ignored, and so is the text they type:
  // the PC repeats the key it holds itself.
  //  - With Ctrl held the key queues its Ctrl code at once (Ctrl+letter 1..26 for the
  //    letter the layout prints, Ctrl+Backspace 127) or nothing.
  //  - A key whose legend depends on the layout (letters, digits, punctuation) goes down
  //    with no character; the text input that follows supplies it (text_input).
  //  - Any other key queues the US table's code at once (Enter 13, Esc 27, arrows 0, ...).
  void key_down(vpc::Keyboard& keyboard, const SDL_KeyboardEvent& event, vpc::Time now);
  // A key came up. A PC make code that two host keys share (both Ctrl keys, both Enter
  // keys) is released when the last of them is.
  void key_up(vpc::Keyboard& keyboard, const SDL_KeyboardEvent& event);
  // Text the window received, UTF-8, in code page 437 (characters it lacks are dropped).
  // Right after a layout key went down, the first character becomes that key's (queued
  // and repeated with it) and any further ones are queued alone; after a key that had its
  // character already, or an SDL repeat, the text is dropped; otherwise (an input method)
  // every character is queued alone.
  void text_input(vpc::Keyboard& keyboard, const char* utf8);
  // The window lost the focus, so releases of keys held now will not arrive: the PC sees
  // every held key released.
  void release_all(vpc::Keyboard& keyboard);

 private:
  enum class TextFor { kNothing, kKeyDown, kDropped };

  TextFor next_text_ = TextFor::kNothing;
  SDL_Scancode text_key_ = SDL_SCANCODE_UNKNOWN;
  std::array<uint8_t, SDL_NUM_SCANCODES> held_make_{};  // per host key held; 0 when up
};
