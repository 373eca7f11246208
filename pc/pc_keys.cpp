/*
 * Answers lookups from one constant table: a key by its name, or the key and Shift state that type
 * a character. Both scan the rows in order and return pointers into the table, which stay valid
 * for the whole run and are not the caller's to free. Turning a key and its modifiers into a
 * character code needs only the row itself.
 */
#include "pc/pc_keys.h"

#include <array>

namespace vpc {

namespace {

constexpr int16_t N = PcKey::kNone;

// Needs a name that starts with a lower-case ASCII letter, as both other codes are computed from
// it: "c" is 99, so Shift gives 67 and Ctrl gives 3.
constexpr PcKey letter(std::string_view name, uint8_t make) {
  const auto lower = static_cast<int16_t>(name[0]);
  return PcKey{name, make, lower, static_cast<int16_t>(lower - 32),
               static_cast<int16_t>(lower - 'a' + 1)};
}

// Names are unique but make codes are not: Home and Kp7 are both 47h, so a make code alone does
// not identify a row. 0 and N differ too: Tab gives code 0 with Shift and no code with Ctrl.
constexpr std::array kKeys{
    PcKey{"Esc", 0x01, 27, 27, 27},
    PcKey{"1", 0x02, '1', '!', N},
    PcKey{"2", 0x03, '2', '@', 0},
    PcKey{"3", 0x04, '3', '#', N},
    PcKey{"4", 0x05, '4', '$', N},
    PcKey{"5", 0x06, '5', '%', N},
    PcKey{"6", 0x07, '6', '^', 30},
    PcKey{"7", 0x08, '7', '&', N},
    PcKey{"8", 0x09, '8', '*', N},
    PcKey{"9", 0x0A, '9', '(', N},
    PcKey{"0", 0x0B, '0', ')', N},
    PcKey{"-", 0x0C, '-', '_', 31},
    PcKey{"=", 0x0D, '=', '+', N},
    PcKey{"Backspace", 0x0E, 8, 8, 127},
    PcKey{"Tab", 0x0F, 9, 0, N},
    letter("q", 0x10),
    letter("w", 0x11),
    letter("e", 0x12),
    letter("r", 0x13),
    letter("t", 0x14),
    letter("y", 0x15),
    letter("u", 0x16),
    letter("i", 0x17),
    letter("o", 0x18),
    letter("p", 0x19),
    PcKey{"[", 0x1A, '[', '{', 27},
    PcKey{"]", 0x1B, ']', '}', 29},
    PcKey{"Enter", 0x1C, 13, 13, 10},
    letter("a", 0x1E),
    letter("s", 0x1F),
    letter("d", 0x20),
    letter("f", 0x21),
    letter("g", 0x22),
    letter("h", 0x23),
    letter("j", 0x24),
    letter("k", 0x25),
    letter("l", 0x26),
    PcKey{";", 0x27, ';', ':', N},
    PcKey{"'", 0x28, '\'', '"', N},
    PcKey{"`", 0x29, '`', '~', N},
    PcKey{"\\", 0x2B, '\\', '|', 28},
    letter("z", 0x2C),
    letter("x", 0x2D),
    letter("c", 0x2E),
    letter("v", 0x2F),
    letter("b", 0x30),
    letter("n", 0x31),
    letter("m", 0x32),
    PcKey{",", 0x33, ',', '<', N},
    PcKey{".", 0x34, '.', '>', N},
    PcKey{"/", 0x35, '/', '?', N},
    PcKey{"Space", 0x39, ' ', ' ', ' '},
    PcKey{"F1", 0x3B, 0, 0, 0},
    PcKey{"F2", 0x3C, 0, 0, 0},
    PcKey{"F3", 0x3D, 0, 0, 0},
    PcKey{"F4", 0x3E, 0, 0, 0},
    PcKey{"F5", 0x3F, 0, 0, 0},
    PcKey{"F6", 0x40, 0, 0, 0},
    PcKey{"F7", 0x41, 0, 0, 0},
    PcKey{"F8", 0x42, 0, 0, 0},
    PcKey{"F9", 0x43, 0, 0, 0},
    PcKey{"F10", 0x44, 0, 0, 0},
    PcKey{"F11", 0x57, 0, 0, 0},
    PcKey{"F12", 0x58, 0, 0, 0},
    // The grey cursor keys send the same make codes as the keypad keys below them
    // (after an E0h prefix that the port shows only for an instant).
    PcKey{"Home", 0x47, 0, 0, 0},
    PcKey{"Up", 0x48, 0, 0, 0},
    PcKey{"PageUp", 0x49, 0, 0, 0},
    PcKey{"Left", 0x4B, 0, 0, 0},
    PcKey{"Right", 0x4D, 0, 0, 0},
    PcKey{"End", 0x4F, 0, 0, 0},
    PcKey{"Down", 0x50, 0, 0, 0},
    PcKey{"PageDown", 0x51, 0, 0, 0},
    PcKey{"Insert", 0x52, 0, 0, 0},
    PcKey{"Delete", 0x53, 0, 0, 0},
    // The keypad with Num Lock on, as the BIOS leaves it after start-up.
    PcKey{"Kp7", 0x47, '7', 0, N},
    PcKey{"Kp8", 0x48, '8', 0, N},
    PcKey{"Kp9", 0x49, '9', 0, N},
    PcKey{"Kp4", 0x4B, '4', 0, N},
    PcKey{"Kp5", 0x4C, '5', 0, N},
    PcKey{"Kp6", 0x4D, '6', 0, N},
    PcKey{"Kp1", 0x4F, '1', 0, N},
    PcKey{"Kp2", 0x50, '2', 0, N},
    PcKey{"Kp3", 0x51, '3', 0, N},
    PcKey{"Kp0", 0x52, '0', 0, N},
};

}  // namespace

const PcKey* find_key(std::string_view name) {
  for (const PcKey& key : kKeys)
    if (key.name == name) return &key;
  return nullptr;
}

std::optional<KeyForCharacter> find_key_for_character(char character) {
  for (const PcKey& key : kKeys) {
    // Leaves out the keypad, so '7' finds the key in the digit row, and the keys with longer
    // names, so codes 13 and 0 find nothing although Enter and F1 carry them.
    if (key.name.size() != 1 && key.name != "Space") continue;
    // Tested before the shifted code, so a space, which is the same in both, is reported without
    // Shift.
    if (key.plain == character) return KeyForCharacter{&key, false};
    if (key.shifted == character) return KeyForCharacter{&key, true};
  }
  return std::nullopt;
}

std::optional<uint8_t> bios_character(const PcKey& key, bool shift, bool ctrl) {
  // Ctrl wins over Shift: with both held, "c" gives 3, not 67.
  const int16_t code = ctrl ? key.ctrl : shift ? key.shifted : key.plain;
  // Must come before the cast, which would turn -1 into 255. Code 0 passes as a value, so callers
  // have to test the optional itself, not the number in it.
  if (code == PcKey::kNone) return std::nullopt;
  return static_cast<uint8_t>(code);
}

}  // namespace vpc
