#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace vpc {

// The keys of a PC keyboard with the US layout, their set 1 make codes and the character
// codes the BIOS queues for them: unshifted, with Shift, and with Ctrl (kNone where the
// BIOS queues nothing for that combination). Keys without characters, such as the
// arrows and function keys, queue code 0.
struct PcKey {
  static constexpr int16_t kNone = -1;
  std::string_view name;
  uint8_t make_code;
  int16_t plain;
  int16_t shifted;
  int16_t ctrl;
};

inline constexpr uint8_t kLeftShiftMake = 0x2A;
inline constexpr uint8_t kCtrlMake = 0x1D;

// Named keys: Enter, Esc, Backspace, Tab, Space, Left, Right, Up, Down, Home, End,
// PageUp, PageDown, Insert, Delete, F1..F12, Kp0..Kp9; and a..z, 0..9 and the
// punctuation keys by their unshifted character. Names are case-sensitive.
const PcKey* find_key(std::string_view name);

// The key that types this ASCII character on the US layout, and whether Shift is needed.
struct KeyForCharacter {
  const PcKey* key;
  bool shift;
};
std::optional<KeyForCharacter> find_key_for_character(char character);

// The BIOS character code of a key with the modifiers held, if it queues one.
std::optional<uint8_t> bios_character(const PcKey& key, bool shift, bool ctrl);

}  // namespace vpc
