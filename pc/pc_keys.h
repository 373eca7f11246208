#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace vpc {

// Every key of a PC keyboard with the US layout and 102 keys. The keypad's digits are its
// keys with Num Lock on, as the BIOS leaves it after start-up; with Num Lock off they are
// the cursor keys they double as, which the grey keys are too.
enum class PcKeyId : uint8_t {
  // clang-format off
  kEsc, k1, k2, k3, k4, k5, k6, k7, k8, k9, k0, kMinus, kEquals, kBackspace, kTab,
  kQ, kW, kE, kR, kT, kY, kU, kI, kO, kP, kLeftBracket, kRightBracket, kEnter,
  kA, kS, kD, kF, kG, kH, kJ, kK, kL, kSemicolon, kQuote, kBackquote, kBackslash,
  kZ, kX, kC, kV, kB, kN, kM, kComma, kPeriod, kSlash, kSpace,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kHome, kUp, kPageUp, kLeft, kRight, kEnd, kDown, kPageDown, kInsert, kDelete,
  kKp7, kKp8, kKp9, kKp4, kKp5, kKp6, kKp1, kKp2, kKp3, kKp0,
  // The keys below have no name in find_key.
  kCtrl, kLeftShift, kRightShift, kAlt, kCapsLock, kNumLock, kScrollLock,
  kKpMultiply, kKpMinus, kKpPlus, kKpDivide, kKpPeriod,
  kKpCentre,  // the keypad's 5 with Num Lock off: no cursor key, no character
  k102nd,     // beside the left Shift, on keyboards with 102 keys
  // clang-format on
};

// A key, its set 1 make code and the character codes the BIOS queues for it: unshifted,
// with Shift, and with Ctrl (kNone where the BIOS queues nothing for that combination).
// Keys without characters, such as the arrows and function keys, queue code 0.
struct PcKey {
  static constexpr int16_t kNone = -1;
  PcKeyId id;
  std::string_view name;
  uint8_t make_code;
  int16_t plain;
  int16_t shifted;
  int16_t ctrl;
};

const PcKey& pc_key(PcKeyId id);

// Keys by name: Enter, Esc, Backspace, Tab, Space, Left, Right, Up, Down, Home, End,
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
