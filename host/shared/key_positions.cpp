/*
 * Maps a key position, named by a string such as KeyA or Numpad7, to a PC key. kEntries gives the
 * position's key name, chosen by Num Lock where the keypad key has two roles, and key_named finds
 * the PcKey for it in kOwnKeys or the US table. The same row says whether the character comes from
 * the key table or from the text input that follows. KeyBacklog uses the result to work out how
 * much queue room a press needs.
 */
#include "host/shared/key_positions.h"

#include <array>

namespace {

// Fills the character columns of kOwnKeys in which a key has no character.
constexpr int16_t N = vpc::PcKey::kNone;

// Keys of a PC keyboard that are not in the US key table: modifiers and lock keys (no
// characters), the rest of the keypad, and the extra key beside the left Shift of
// keyboards with 102 keys.
constexpr std::array kOwnKeys{
    vpc::PcKey{"Ctrl", vpc::kCtrlMake, N, N, N},
    vpc::PcKey{"LeftShift", vpc::kLeftShiftMake, N, N, N},
    vpc::PcKey{"RightShift", kRightShiftMake, N, N, N},
    vpc::PcKey{"Alt", kAltMake, N, N, N},
    vpc::PcKey{"CapsLock", 0x3A, N, N, N},
    vpc::PcKey{"NumLock", 0x45, N, N, N},
    vpc::PcKey{"ScrollLock", 0x46, N, N, N},
    vpc::PcKey{"Kp*", 0x37, '*', '*', N},
    vpc::PcKey{"Kp-", 0x4A, '-', '-', N},
    vpc::PcKey{"Kp+", 0x4E, '+', '+', N},
    vpc::PcKey{"Kp/", 0x35, '/', '/', N},
    vpc::PcKey{"Kp.", 0x53, '.', 0, N},
    vpc::PcKey{"Kp5NumLockOff", 0x4C, N, N, N},
    vpc::PcKey{"102nd", 0x56, '\\', '|', 28},
};

// The own keys are searched first and win over a US key of the same name; other names, such as
// Enter or Kp7, are left to vpc::find_key. A match here points into a constant array, so callers
// may keep it.
const vpc::PcKey* key_named(std::string_view name) {
  for (const vpc::PcKey& key : kOwnKeys)
    if (key.name == name) return &key;
  return vpc::find_key(name);
}

// One row per key position. The defaults suit a key with a fixed character and a single role, so
// only layout keys and two-role keypad keys fill in more than the first two fields.
struct Entry {
  std::string_view code;
  std::string_view name;
  bool layout_text = false;
  std::string_view num_lock_off = {};  // keypad keys: the key they are with Num Lock off
};

// Makes the flag readable in the rows below; a row without it takes its character from the key
// table.
constexpr bool kLayout = true;

// clang-format off
constexpr Entry kEntries[] = {
    {"KeyA", "a", kLayout}, {"KeyB", "b", kLayout}, {"KeyC", "c", kLayout},
    {"KeyD", "d", kLayout}, {"KeyE", "e", kLayout}, {"KeyF", "f", kLayout},
    {"KeyG", "g", kLayout}, {"KeyH", "h", kLayout}, {"KeyI", "i", kLayout},
    {"KeyJ", "j", kLayout}, {"KeyK", "k", kLayout}, {"KeyL", "l", kLayout},
    {"KeyM", "m", kLayout}, {"KeyN", "n", kLayout}, {"KeyO", "o", kLayout},
    {"KeyP", "p", kLayout}, {"KeyQ", "q", kLayout}, {"KeyR", "r", kLayout},
    {"KeyS", "s", kLayout}, {"KeyT", "t", kLayout}, {"KeyU", "u", kLayout},
    {"KeyV", "v", kLayout}, {"KeyW", "w", kLayout}, {"KeyX", "x", kLayout},
    {"KeyY", "y", kLayout}, {"KeyZ", "z", kLayout},
    {"Digit1", "1", kLayout}, {"Digit2", "2", kLayout}, {"Digit3", "3", kLayout},
    {"Digit4", "4", kLayout}, {"Digit5", "5", kLayout}, {"Digit6", "6", kLayout},
    {"Digit7", "7", kLayout}, {"Digit8", "8", kLayout}, {"Digit9", "9", kLayout},
    {"Digit0", "0", kLayout},
    {"Minus", "-", kLayout}, {"Equal", "=", kLayout},
    {"BracketLeft", "[", kLayout}, {"BracketRight", "]", kLayout},
    {"Backslash", "\\", kLayout}, {"Semicolon", ";", kLayout},
    {"Quote", "'", kLayout}, {"Backquote", "`", kLayout},
    {"Comma", ",", kLayout}, {"Period", ".", kLayout}, {"Slash", "/", kLayout},
    {"IntlBackslash", "102nd", kLayout},
    {"Enter", "Enter"}, {"NumpadEnter", "Enter"},
    {"Escape", "Esc"}, {"Backspace", "Backspace"}, {"Tab", "Tab"}, {"Space", "Space"},
    {"ArrowLeft", "Left"}, {"ArrowRight", "Right"}, {"ArrowUp", "Up"}, {"ArrowDown", "Down"},
    {"Home", "Home"}, {"End", "End"}, {"PageUp", "PageUp"}, {"PageDown", "PageDown"},
    {"Insert", "Insert"}, {"Delete", "Delete"},
    {"F1", "F1"}, {"F2", "F2"}, {"F3", "F3"}, {"F4", "F4"}, {"F5", "F5"}, {"F6", "F6"},
    {"F7", "F7"}, {"F8", "F8"}, {"F9", "F9"}, {"F10", "F10"}, {"F11", "F11"},
    {"F12", "F12"},
    {"Numpad0", "Kp0", false, "Insert"}, {"Numpad1", "Kp1", false, "End"},
    {"Numpad2", "Kp2", false, "Down"}, {"Numpad3", "Kp3", false, "PageDown"},
    {"Numpad4", "Kp4", false, "Left"}, {"Numpad5", "Kp5", false, "Kp5NumLockOff"},
    {"Numpad6", "Kp6", false, "Right"}, {"Numpad7", "Kp7", false, "Home"},
    {"Numpad8", "Kp8", false, "Up"}, {"Numpad9", "Kp9", false, "PageUp"},
    {"NumpadDecimal", "Kp.", false, "Delete"}, {"NumpadMultiply", "Kp*"},
    {"NumpadSubtract", "Kp-"}, {"NumpadAdd", "Kp+"}, {"NumpadDivide", "Kp/"},
    {"ControlLeft", "Ctrl"}, {"ControlRight", "Ctrl"},
    {"ShiftLeft", "LeftShift"}, {"ShiftRight", "RightShift"},
    {"AltLeft", "Alt"}, {"AltRight", "Alt"},
    {"CapsLock", "CapsLock"}, {"NumLock", "NumLock"}, {"ScrollLock", "ScrollLock"},
};
// clang-format on

}  // namespace

HostKey host_key(std::string_view code, bool num_lock) {
  for (const Entry& e : kEntries) {
    // The comparison is exact, including case, and the first matching row decides.
    if (e.code != code) continue;
    // Numpad7 gives Home here when Num Lock is off and Kp7 below when it is on. A key with an
    // empty num_lock_off, such as NumpadAdd, ignores Num Lock.
    if (!num_lock && !e.num_lock_off.empty()) return HostKey{key_named(e.num_lock_off), false};
    // KeyQ gives the US key q with layout_text true, so on another layout the text input can
    // supply a different letter while the make code stays that of the position.
    return HostKey{key_named(e.name), e.layout_text};
  }
  // A position with no row, such as F13, gives a null key, which callers must check for;
  // KeyBacklog counts such a press as needing no queue room.
  return HostKey{};
}
