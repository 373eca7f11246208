/*
 * Maps an SDL scancode to a PC key in two steps. kEntries turns the scancode into a key name,
 * chosen by Num Lock for the keypad keys that have two roles, and key_named turns the name into a
 * PcKey from kOwnKeys or the US table. Going by name lets several host keys share one PC key. The
 * tables are constant and hold no state, so the result depends only on the two arguments.
 */
#include "host/sdl_keys.h"

#include <array>
#include <string_view>

namespace {

// Fills the character columns in which a key has no character.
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

// Looks in kOwnKeys first, so a name found there hides the same name in the US table. Names such
// as Kp7 or Home are not among the own keys and go on to vpc::find_key. A match in kOwnKeys points
// into a constant array and stays valid for the whole run.
const vpc::PcKey* key_named(std::string_view name) {
  for (const vpc::PcKey& key : kOwnKeys)
    if (key.name == name) return &key;
  return vpc::find_key(name);
}

// One row per host key. name is the key's only role, or its role with Num Lock on if num_lock_off
// is filled in. Both must be names that key_named can find.
struct Entry {
  SDL_Scancode scancode;
  std::string_view name;
  std::string_view num_lock_off = {};  // keypad keys: the key they are with Num Lock off
};

// clang-format off
constexpr Entry kEntries[] = {
    {SDL_SCANCODE_A, "a"}, {SDL_SCANCODE_B, "b"}, {SDL_SCANCODE_C, "c"},
    {SDL_SCANCODE_D, "d"}, {SDL_SCANCODE_E, "e"}, {SDL_SCANCODE_F, "f"},
    {SDL_SCANCODE_G, "g"}, {SDL_SCANCODE_H, "h"}, {SDL_SCANCODE_I, "i"},
    {SDL_SCANCODE_J, "j"}, {SDL_SCANCODE_K, "k"}, {SDL_SCANCODE_L, "l"},
    {SDL_SCANCODE_M, "m"}, {SDL_SCANCODE_N, "n"}, {SDL_SCANCODE_O, "o"},
    {SDL_SCANCODE_P, "p"}, {SDL_SCANCODE_Q, "q"}, {SDL_SCANCODE_R, "r"},
    {SDL_SCANCODE_S, "s"}, {SDL_SCANCODE_T, "t"}, {SDL_SCANCODE_U, "u"},
    {SDL_SCANCODE_V, "v"}, {SDL_SCANCODE_W, "w"}, {SDL_SCANCODE_X, "x"},
    {SDL_SCANCODE_Y, "y"}, {SDL_SCANCODE_Z, "z"},
    {SDL_SCANCODE_1, "1"}, {SDL_SCANCODE_2, "2"}, {SDL_SCANCODE_3, "3"},
    {SDL_SCANCODE_4, "4"}, {SDL_SCANCODE_5, "5"}, {SDL_SCANCODE_6, "6"},
    {SDL_SCANCODE_7, "7"}, {SDL_SCANCODE_8, "8"}, {SDL_SCANCODE_9, "9"},
    {SDL_SCANCODE_0, "0"},
    {SDL_SCANCODE_MINUS, "-"}, {SDL_SCANCODE_EQUALS, "="},
    {SDL_SCANCODE_LEFTBRACKET, "["}, {SDL_SCANCODE_RIGHTBRACKET, "]"},
    {SDL_SCANCODE_BACKSLASH, "\\"}, {SDL_SCANCODE_NONUSHASH, "\\"},
    {SDL_SCANCODE_SEMICOLON, ";"}, {SDL_SCANCODE_APOSTROPHE, "'"},
    {SDL_SCANCODE_GRAVE, "`"}, {SDL_SCANCODE_COMMA, ","},
    {SDL_SCANCODE_PERIOD, "."}, {SDL_SCANCODE_SLASH, "/"},
    {SDL_SCANCODE_NONUSBACKSLASH, "102nd"},
    {SDL_SCANCODE_RETURN, "Enter"}, {SDL_SCANCODE_KP_ENTER, "Enter"},
    {SDL_SCANCODE_ESCAPE, "Esc"}, {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_TAB, "Tab"}, {SDL_SCANCODE_SPACE, "Space"},
    {SDL_SCANCODE_LEFT, "Left"}, {SDL_SCANCODE_RIGHT, "Right"},
    {SDL_SCANCODE_UP, "Up"}, {SDL_SCANCODE_DOWN, "Down"},
    {SDL_SCANCODE_HOME, "Home"}, {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_PAGEUP, "PageUp"}, {SDL_SCANCODE_PAGEDOWN, "PageDown"},
    {SDL_SCANCODE_INSERT, "Insert"}, {SDL_SCANCODE_DELETE, "Delete"},
    {SDL_SCANCODE_F1, "F1"}, {SDL_SCANCODE_F2, "F2"}, {SDL_SCANCODE_F3, "F3"},
    {SDL_SCANCODE_F4, "F4"}, {SDL_SCANCODE_F5, "F5"}, {SDL_SCANCODE_F6, "F6"},
    {SDL_SCANCODE_F7, "F7"}, {SDL_SCANCODE_F8, "F8"}, {SDL_SCANCODE_F9, "F9"},
    {SDL_SCANCODE_F10, "F10"}, {SDL_SCANCODE_F11, "F11"},
    {SDL_SCANCODE_F12, "F12"},
    {SDL_SCANCODE_KP_0, "Kp0", "Insert"}, {SDL_SCANCODE_KP_1, "Kp1", "End"},
    {SDL_SCANCODE_KP_2, "Kp2", "Down"}, {SDL_SCANCODE_KP_3, "Kp3", "PageDown"},
    {SDL_SCANCODE_KP_4, "Kp4", "Left"}, {SDL_SCANCODE_KP_5, "Kp5", "Kp5NumLockOff"},
    {SDL_SCANCODE_KP_6, "Kp6", "Right"}, {SDL_SCANCODE_KP_7, "Kp7", "Home"},
    {SDL_SCANCODE_KP_8, "Kp8", "Up"}, {SDL_SCANCODE_KP_9, "Kp9", "PageUp"},
    {SDL_SCANCODE_KP_PERIOD, "Kp.", "Delete"}, {SDL_SCANCODE_KP_MULTIPLY, "Kp*"},
    {SDL_SCANCODE_KP_MINUS, "Kp-"}, {SDL_SCANCODE_KP_PLUS, "Kp+"},
    {SDL_SCANCODE_KP_DIVIDE, "Kp/"},
    {SDL_SCANCODE_LCTRL, "Ctrl"}, {SDL_SCANCODE_RCTRL, "Ctrl"},
    {SDL_SCANCODE_LSHIFT, "LeftShift"}, {SDL_SCANCODE_RSHIFT, "RightShift"},
    {SDL_SCANCODE_LALT, "Alt"}, {SDL_SCANCODE_RALT, "Alt"},
    {SDL_SCANCODE_CAPSLOCK, "CapsLock"}, {SDL_SCANCODE_NUMLOCKCLEAR, "NumLock"},
    {SDL_SCANCODE_SCROLLLOCK, "ScrollLock"},
};
// clang-format on

// The main block's keys whose legends differ between layouts.
bool is_layout_key(SDL_Scancode s) {
  // Relies on the order of SDL's scancodes: A to Z are followed by 1 to 9 and then 0, and Minus to
  // Slash are the punctuation keys. Enter, Esc, Backspace, Tab and Space lie between the two
  // ranges and so stay out. The key beside the left Shift has a number far from both and is tested
  // by itself.
  return (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_0) ||
         (s >= SDL_SCANCODE_MINUS && s <= SDL_SCANCODE_SLASH) || s == SDL_SCANCODE_NONUSBACKSLASH;
}

}  // namespace

HostKey host_key(SDL_Scancode scancode, bool num_lock) {
  for (const Entry& e : kEntries) {
    if (e.scancode != scancode) continue;
    // Keypad 7 without Num Lock becomes Home, and keypad 5 becomes Kp5NumLockOff, which has no
    // character. Keys with an empty num_lock_off, such as Kp*, fall through and stay the same in
    // both states.
    if (!num_lock && !e.num_lock_off.empty()) return HostKey{key_named(e.num_lock_off), false};
    // The keypad's scancodes lie outside the layout ranges, so Kp7 gets false and its character
    // comes from the key table, while Q gets true and waits for the text event.
    return HostKey{key_named(e.name), is_layout_key(scancode)};
  }
  // The null key tells KeyboardInput::key_down to press nothing and to expect no text from this
  // key.
  return HostKey{};
}
