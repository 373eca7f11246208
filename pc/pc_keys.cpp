/*
 * Keeps one compile-time table of keys, each row holding a make code and the character codes for
 * plain, Shift and Ctrl, and answers lookups on it. pc_key goes straight to a row by its id, while
 * find_key and find_key_for_character scan the front part of the table and give the first match.
 * bios_character takes a row and picks the code for the modifiers held. Nothing here changes at
 * run time, so the pointers and references handed out stay valid for the life of the program.
 */
#include "pc/pc_keys.h"

#include <array>

namespace vpc {

namespace {

// Not the same as 0: Ctrl with the 2 key queues code 0, while Ctrl with the 1 key, marked N,
// queues nothing.
constexpr int16_t N = PcKey::kNone;

// Derives the three codes from the name, which must be one lowercase ASCII letter: Shift gives the
// code 32 below it, Ctrl its place in the alphabet. For "q" they are 113, 81 and 17.
constexpr PcKey letter(PcKeyId id, std::string_view name, uint8_t make) {
  const auto lower = static_cast<int16_t>(name[0]);
  return PcKey{id,
               name,
               make,
               lower,
               static_cast<int16_t>(lower - 32),
               static_cast<int16_t>(lower - 'a' + 1)};
}

// The rows follow the order of PcKeyId, so a new key goes in at the same place in both. A make
// code does not identify a row: Home and Kp7 share 0x47. The last three values are the plain,
// Shift and Ctrl codes, so the 6 key gives '6', '^' or 30.
constexpr std::array kKeys{
    PcKey{PcKeyId::kEsc, "Esc", 0x01, 27, 27, 27},
    PcKey{PcKeyId::k1, "1", 0x02, '1', '!', N},
    PcKey{PcKeyId::k2, "2", 0x03, '2', '@', 0},
    PcKey{PcKeyId::k3, "3", 0x04, '3', '#', N},
    PcKey{PcKeyId::k4, "4", 0x05, '4', '$', N},
    PcKey{PcKeyId::k5, "5", 0x06, '5', '%', N},
    PcKey{PcKeyId::k6, "6", 0x07, '6', '^', 30},
    PcKey{PcKeyId::k7, "7", 0x08, '7', '&', N},
    PcKey{PcKeyId::k8, "8", 0x09, '8', '*', N},
    PcKey{PcKeyId::k9, "9", 0x0A, '9', '(', N},
    PcKey{PcKeyId::k0, "0", 0x0B, '0', ')', N},
    PcKey{PcKeyId::kMinus, "-", 0x0C, '-', '_', 31},
    PcKey{PcKeyId::kEquals, "=", 0x0D, '=', '+', N},
    PcKey{PcKeyId::kBackspace, "Backspace", 0x0E, 8, 8, 127},
    PcKey{PcKeyId::kTab, "Tab", 0x0F, 9, 0, N},
    letter(PcKeyId::kQ, "q", 0x10),
    letter(PcKeyId::kW, "w", 0x11),
    letter(PcKeyId::kE, "e", 0x12),
    letter(PcKeyId::kR, "r", 0x13),
    letter(PcKeyId::kT, "t", 0x14),
    letter(PcKeyId::kY, "y", 0x15),
    letter(PcKeyId::kU, "u", 0x16),
    letter(PcKeyId::kI, "i", 0x17),
    letter(PcKeyId::kO, "o", 0x18),
    letter(PcKeyId::kP, "p", 0x19),
    PcKey{PcKeyId::kLeftBracket, "[", 0x1A, '[', '{', 27},
    PcKey{PcKeyId::kRightBracket, "]", 0x1B, ']', '}', 29},
    PcKey{PcKeyId::kEnter, "Enter", 0x1C, 13, 13, 10},
    letter(PcKeyId::kA, "a", 0x1E),
    letter(PcKeyId::kS, "s", 0x1F),
    letter(PcKeyId::kD, "d", 0x20),
    letter(PcKeyId::kF, "f", 0x21),
    letter(PcKeyId::kG, "g", 0x22),
    letter(PcKeyId::kH, "h", 0x23),
    letter(PcKeyId::kJ, "j", 0x24),
    letter(PcKeyId::kK, "k", 0x25),
    letter(PcKeyId::kL, "l", 0x26),
    PcKey{PcKeyId::kSemicolon, ";", 0x27, ';', ':', N},
    PcKey{PcKeyId::kQuote, "'", 0x28, '\'', '"', N},
    PcKey{PcKeyId::kBackquote, "`", 0x29, '`', '~', N},
    PcKey{PcKeyId::kBackslash, "\\", 0x2B, '\\', '|', 28},
    letter(PcKeyId::kZ, "z", 0x2C),
    letter(PcKeyId::kX, "x", 0x2D),
    letter(PcKeyId::kC, "c", 0x2E),
    letter(PcKeyId::kV, "v", 0x2F),
    letter(PcKeyId::kB, "b", 0x30),
    letter(PcKeyId::kN, "n", 0x31),
    letter(PcKeyId::kM, "m", 0x32),
    PcKey{PcKeyId::kComma, ",", 0x33, ',', '<', N},
    PcKey{PcKeyId::kPeriod, ".", 0x34, '.', '>', N},
    PcKey{PcKeyId::kSlash, "/", 0x35, '/', '?', N},
    PcKey{PcKeyId::kSpace, "Space", 0x39, ' ', ' ', ' '},
    PcKey{PcKeyId::kF1, "F1", 0x3B, 0, 0, 0},
    PcKey{PcKeyId::kF2, "F2", 0x3C, 0, 0, 0},
    PcKey{PcKeyId::kF3, "F3", 0x3D, 0, 0, 0},
    PcKey{PcKeyId::kF4, "F4", 0x3E, 0, 0, 0},
    PcKey{PcKeyId::kF5, "F5", 0x3F, 0, 0, 0},
    PcKey{PcKeyId::kF6, "F6", 0x40, 0, 0, 0},
    PcKey{PcKeyId::kF7, "F7", 0x41, 0, 0, 0},
    PcKey{PcKeyId::kF8, "F8", 0x42, 0, 0, 0},
    PcKey{PcKeyId::kF9, "F9", 0x43, 0, 0, 0},
    PcKey{PcKeyId::kF10, "F10", 0x44, 0, 0, 0},
    PcKey{PcKeyId::kF11, "F11", 0x57, 0, 0, 0},
    PcKey{PcKeyId::kF12, "F12", 0x58, 0, 0, 0},
    // The grey cursor keys send the same make codes as the keypad keys below them
    // (after an E0h prefix that the port shows only for an instant).
    PcKey{PcKeyId::kHome, "Home", 0x47, 0, 0, 0},
    PcKey{PcKeyId::kUp, "Up", 0x48, 0, 0, 0},
    PcKey{PcKeyId::kPageUp, "PageUp", 0x49, 0, 0, 0},
    PcKey{PcKeyId::kLeft, "Left", 0x4B, 0, 0, 0},
    PcKey{PcKeyId::kRight, "Right", 0x4D, 0, 0, 0},
    PcKey{PcKeyId::kEnd, "End", 0x4F, 0, 0, 0},
    PcKey{PcKeyId::kDown, "Down", 0x50, 0, 0, 0},
    PcKey{PcKeyId::kPageDown, "PageDown", 0x51, 0, 0, 0},
    PcKey{PcKeyId::kInsert, "Insert", 0x52, 0, 0, 0},
    PcKey{PcKeyId::kDelete, "Delete", 0x53, 0, 0, 0},
    // The keypad with Num Lock on, as the BIOS leaves it after start-up.
    PcKey{PcKeyId::kKp7, "Kp7", 0x47, '7', 0, N},
    PcKey{PcKeyId::kKp8, "Kp8", 0x48, '8', 0, N},
    PcKey{PcKeyId::kKp9, "Kp9", 0x49, '9', 0, N},
    PcKey{PcKeyId::kKp4, "Kp4", 0x4B, '4', 0, N},
    PcKey{PcKeyId::kKp5, "Kp5", 0x4C, '5', 0, N},
    PcKey{PcKeyId::kKp6, "Kp6", 0x4D, '6', 0, N},
    PcKey{PcKeyId::kKp1, "Kp1", 0x4F, '1', 0, N},
    PcKey{PcKeyId::kKp2, "Kp2", 0x50, '2', 0, N},
    PcKey{PcKeyId::kKp3, "Kp3", 0x51, '3', 0, N},
    PcKey{PcKeyId::kKp0, "Kp0", 0x52, '0', 0, N},
    // Modifiers and lock keys (no characters), the rest of the keypad, and the extra key of
    // keyboards with 102 keys.
    PcKey{PcKeyId::kCtrl, "Ctrl", 0x1D, N, N, N},
    PcKey{PcKeyId::kLeftShift, "LeftShift", 0x2A, N, N, N},
    PcKey{PcKeyId::kRightShift, "RightShift", 0x36, N, N, N},
    PcKey{PcKeyId::kAlt, "Alt", 0x38, N, N, N},
    PcKey{PcKeyId::kCapsLock, "CapsLock", 0x3A, N, N, N},
    PcKey{PcKeyId::kNumLock, "NumLock", 0x45, N, N, N},
    PcKey{PcKeyId::kScrollLock, "ScrollLock", 0x46, N, N, N},
    PcKey{PcKeyId::kKpMultiply, "Kp*", 0x37, '*', '*', N},
    PcKey{PcKeyId::kKpMinus, "Kp-", 0x4A, '-', '-', N},
    PcKey{PcKeyId::kKpPlus, "Kp+", 0x4E, '+', '+', N},
    PcKey{PcKeyId::kKpDivide, "Kp/", 0x35, '/', '/', N},
    PcKey{PcKeyId::kKpPeriod, "Kp.", 0x53, '.', 0, N},
    PcKey{PcKeyId::kKpCentre, "KpCentre", 0x4C, N, N, N},
    PcKey{PcKeyId::k102nd, "102nd", 0x56, '\\', '|', 28},
};

// pc_key() indexes the table by the key's id.
constexpr bool in_order_of_id() {
  for (size_t i = 0; i < kKeys.size(); ++i)
    if (static_cast<size_t>(kKeys[i].id) != i) return false;
  // The loop alone would accept a table that ends early; tying the size to the last id makes a row
  // missing at the end fail the build too.
  return kKeys.size() == static_cast<size_t>(PcKeyId::k102nd) + 1;
}
static_assert(in_order_of_id());

// The keys that find_key knows by name.
constexpr size_t kNamedKeys = static_cast<size_t>(PcKeyId::kKp0) + 1;

}  // namespace

// The id is used as the row number without a range check, so it must be one of the enumerators.
const PcKey& pc_key(PcKeyId id) {
  return kKeys[static_cast<size_t>(id)];
}

// Compares whole names in the rows before kCtrl, so "Ctrl" and "Kp*" give nullptr, as do unknown
// and empty names.
const PcKey* find_key(std::string_view name) {
  for (size_t i = 0; i < kNamedKeys; ++i)
    if (kKeys[i].name == name) return &kKeys[i];
  return nullptr;
}

// Each row is tried plain first, then shifted: 'A' gives the a key with Shift, and '*' the 8 key
// with Shift.
std::optional<KeyForCharacter> find_key_for_character(char character) {
  for (size_t i = 0; i < kNamedKeys; ++i) {
    const PcKey& key = kKeys[i];
    // Skips keys whose name is not the character they type. Without this, 13 would find Enter, and
    // a zero character would find Tab with Shift, because such rows hold 0 as a code.
    if (key.name.size() != 1 && key.name != "Space") continue;
    if (key.plain == character) return KeyForCharacter{&key, false};
    if (key.shifted == character) return KeyForCharacter{&key, true};
  }
  return std::nullopt;
}

// Ctrl wins over Shift: with both held, the a key gives 1, not 65. A result of 0 is a queued code,
// unlike nullopt.
std::optional<uint8_t> bios_character(const PcKey& key, bool shift, bool ctrl) {
  const int16_t code = ctrl ? key.ctrl : shift ? key.shifted : key.plain;
  if (code == PcKey::kNone) return std::nullopt;
  // The table's remaining codes lie between 0 and 127, so the cast loses nothing.
  return static_cast<uint8_t>(code);
}

}  // namespace vpc
