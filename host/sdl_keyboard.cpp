/*
 * Turns SDL events into presses, releases and characters on the PC's keyboard. key_down presses
 * the key and leaves in next_text_ what the text event after it means; text_input uses that up and
 * resets it. held_make_ remembers what each host key pressed, so key_up does not have to map the
 * key again.
 */
#include "host/sdl_keyboard.h"

#include <algorithm>
#include <optional>
#include <string>

#include "host/cp437.h"
#include "host/sdl_keys.h"
#include "pc/pc_keys.h"

namespace {

std::optional<uint8_t> ctrl_character(const vpc::PcKey& key, const SDL_Keysym& keysym, bool shift) {
  // Ctrl+letter follows the letter of the layout, as KEYB does on a PC; other keys the
  // US table.
  if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z)
    return static_cast<uint8_t>(keysym.sym - SDLK_a + 1);
  return vpc::bios_character(key, shift, true);
}

}  // namespace

void KeyboardInput::key_down(vpc::Keyboard& keyboard, const SDL_KeyboardEvent& event,
                             vpc::Time now) {
  const SDL_Scancode scancode = event.keysym.scancode;
  text_key_ = scancode;
  if (event.repeat != 0) {
    next_text_ = TextFor::kDropped;
    return;
  }
  const uint16_t mod = event.keysym.mod;
  const HostKey host = host_key(scancode, (mod & KMOD_NUM) != 0);
  if (host.key == nullptr) {
    next_text_ = TextFor::kNothing;
    return;
  }
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  // Recorded so that key_up releases this same code even if Num Lock has changed in between.
  held_make_[scancode] = host.key->make_code;
  if (host.layout_text && !ctrl) {
    keyboard.press(host.key->make_code, std::nullopt, now);
    next_text_ = TextFor::kKeyDown;
    return;
  }
  keyboard.press(host.key->make_code,
                 ctrl ? ctrl_character(*host.key, event.keysym, shift)
                      : vpc::bios_character(*host.key, shift, false),
                 now);
  next_text_ = TextFor::kDropped;
}

void KeyboardInput::key_up(vpc::Keyboard& keyboard, const SDL_KeyboardEvent& event) {
  const SDL_Scancode scancode = event.keysym.scancode;
  // Only the latest key pressed owns the pending text, so releasing an earlier one leaves
  // next_text_ alone.
  if (scancode == text_key_) next_text_ = TextFor::kNothing;
  const uint8_t make = held_make_[scancode];
  if (make == 0) return;
  held_make_[scancode] = 0;
  // The slot is cleared first, so a match means another host key holds the same code: with both
  // Ctrl keys down, letting go of one releases nothing.
  if (std::find(held_make_.begin(), held_make_.end(), make) == held_make_.end())
    keyboard.release(make);
}

void KeyboardInput::text_input(vpc::Keyboard& keyboard, const char* utf8) {
  const TextFor text_for = next_text_;
  next_text_ = TextFor::kNothing;
  if (text_for == TextFor::kDropped) return;
  bool attach = text_for == TextFor::kKeyDown;
  for (const char32_t c : decode_utf8(utf8)) {
    const std::optional<uint8_t> code = cp437_from_unicode(c);
    if (!code) continue;
    if (attach) {
      keyboard.attach_character(*code);
      // Cleared only once a character is attached, so one that the code page lacks leaves the
      // place to the next.
      attach = false;
    } else {
      keyboard.queue_character(*code);
    }
  }
}

void KeyboardInput::release_all(vpc::Keyboard& keyboard) {
  keyboard.release_all();
  held_make_.fill(0);
  next_text_ = TextFor::kNothing;
}
