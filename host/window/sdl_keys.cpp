/*
 * Translates SDL key events into the host's own form, which the window's event handler queues for
 * the virtual PC. Each event carries two views of a key: its position, looked up in a fixed table
 * of scancodes, and the letter the user's layout gives it. The two differ on layouts other than
 * US, so neither can stand in for the other. Nothing here keeps state between events.
 */
#include "host/window/sdl_keys.h"

namespace host::window {

namespace {

using vpc::PcKeyId;

// One row pairs a host position with a PC key. A scancode has one row, but several may share a PC
// key: both Enter keys give kEnter, and left and right Ctrl give kCtrl. The shifts stay apart.
struct Entry {
  SDL_Scancode scancode;
  PcKeyId key;
};

// clang-format off
constexpr Entry kEntries[] = {
    {SDL_SCANCODE_A, PcKeyId::kA}, {SDL_SCANCODE_B, PcKeyId::kB}, {SDL_SCANCODE_C, PcKeyId::kC},
    {SDL_SCANCODE_D, PcKeyId::kD}, {SDL_SCANCODE_E, PcKeyId::kE}, {SDL_SCANCODE_F, PcKeyId::kF},
    {SDL_SCANCODE_G, PcKeyId::kG}, {SDL_SCANCODE_H, PcKeyId::kH}, {SDL_SCANCODE_I, PcKeyId::kI},
    {SDL_SCANCODE_J, PcKeyId::kJ}, {SDL_SCANCODE_K, PcKeyId::kK}, {SDL_SCANCODE_L, PcKeyId::kL},
    {SDL_SCANCODE_M, PcKeyId::kM}, {SDL_SCANCODE_N, PcKeyId::kN}, {SDL_SCANCODE_O, PcKeyId::kO},
    {SDL_SCANCODE_P, PcKeyId::kP}, {SDL_SCANCODE_Q, PcKeyId::kQ}, {SDL_SCANCODE_R, PcKeyId::kR},
    {SDL_SCANCODE_S, PcKeyId::kS}, {SDL_SCANCODE_T, PcKeyId::kT}, {SDL_SCANCODE_U, PcKeyId::kU},
    {SDL_SCANCODE_V, PcKeyId::kV}, {SDL_SCANCODE_W, PcKeyId::kW}, {SDL_SCANCODE_X, PcKeyId::kX},
    {SDL_SCANCODE_Y, PcKeyId::kY}, {SDL_SCANCODE_Z, PcKeyId::kZ},
    {SDL_SCANCODE_1, PcKeyId::k1}, {SDL_SCANCODE_2, PcKeyId::k2}, {SDL_SCANCODE_3, PcKeyId::k3},
    {SDL_SCANCODE_4, PcKeyId::k4}, {SDL_SCANCODE_5, PcKeyId::k5}, {SDL_SCANCODE_6, PcKeyId::k6},
    {SDL_SCANCODE_7, PcKeyId::k7}, {SDL_SCANCODE_8, PcKeyId::k8}, {SDL_SCANCODE_9, PcKeyId::k9},
    {SDL_SCANCODE_0, PcKeyId::k0},
    {SDL_SCANCODE_MINUS, PcKeyId::kMinus}, {SDL_SCANCODE_EQUALS, PcKeyId::kEquals},
    {SDL_SCANCODE_LEFTBRACKET, PcKeyId::kLeftBracket}, {SDL_SCANCODE_RIGHTBRACKET, PcKeyId::kRightBracket},
    {SDL_SCANCODE_BACKSLASH, PcKeyId::kBackslash}, {SDL_SCANCODE_NONUSHASH, PcKeyId::kBackslash},
    {SDL_SCANCODE_SEMICOLON, PcKeyId::kSemicolon}, {SDL_SCANCODE_APOSTROPHE, PcKeyId::kQuote},
    {SDL_SCANCODE_GRAVE, PcKeyId::kBackquote}, {SDL_SCANCODE_COMMA, PcKeyId::kComma},
    {SDL_SCANCODE_PERIOD, PcKeyId::kPeriod}, {SDL_SCANCODE_SLASH, PcKeyId::kSlash},
    {SDL_SCANCODE_NONUSBACKSLASH, PcKeyId::k102nd},
    {SDL_SCANCODE_RETURN, PcKeyId::kEnter}, {SDL_SCANCODE_KP_ENTER, PcKeyId::kEnter},
    {SDL_SCANCODE_ESCAPE, PcKeyId::kEsc}, {SDL_SCANCODE_BACKSPACE, PcKeyId::kBackspace},
    {SDL_SCANCODE_TAB, PcKeyId::kTab}, {SDL_SCANCODE_SPACE, PcKeyId::kSpace},
    {SDL_SCANCODE_LEFT, PcKeyId::kLeft}, {SDL_SCANCODE_RIGHT, PcKeyId::kRight},
    {SDL_SCANCODE_UP, PcKeyId::kUp}, {SDL_SCANCODE_DOWN, PcKeyId::kDown},
    {SDL_SCANCODE_HOME, PcKeyId::kHome}, {SDL_SCANCODE_END, PcKeyId::kEnd},
    {SDL_SCANCODE_PAGEUP, PcKeyId::kPageUp}, {SDL_SCANCODE_PAGEDOWN, PcKeyId::kPageDown},
    {SDL_SCANCODE_INSERT, PcKeyId::kInsert}, {SDL_SCANCODE_DELETE, PcKeyId::kDelete},
    {SDL_SCANCODE_F1, PcKeyId::kF1}, {SDL_SCANCODE_F2, PcKeyId::kF2}, {SDL_SCANCODE_F3, PcKeyId::kF3},
    {SDL_SCANCODE_F4, PcKeyId::kF4}, {SDL_SCANCODE_F5, PcKeyId::kF5}, {SDL_SCANCODE_F6, PcKeyId::kF6},
    {SDL_SCANCODE_F7, PcKeyId::kF7}, {SDL_SCANCODE_F8, PcKeyId::kF8}, {SDL_SCANCODE_F9, PcKeyId::kF9},
    {SDL_SCANCODE_F10, PcKeyId::kF10}, {SDL_SCANCODE_F11, PcKeyId::kF11}, {SDL_SCANCODE_F12, PcKeyId::kF12},
    {SDL_SCANCODE_KP_0, PcKeyId::kKp0}, {SDL_SCANCODE_KP_1, PcKeyId::kKp1},
    {SDL_SCANCODE_KP_2, PcKeyId::kKp2}, {SDL_SCANCODE_KP_3, PcKeyId::kKp3},
    {SDL_SCANCODE_KP_4, PcKeyId::kKp4}, {SDL_SCANCODE_KP_5, PcKeyId::kKp5},
    {SDL_SCANCODE_KP_6, PcKeyId::kKp6}, {SDL_SCANCODE_KP_7, PcKeyId::kKp7},
    {SDL_SCANCODE_KP_8, PcKeyId::kKp8}, {SDL_SCANCODE_KP_9, PcKeyId::kKp9},
    {SDL_SCANCODE_KP_PERIOD, PcKeyId::kKpPeriod}, {SDL_SCANCODE_KP_MULTIPLY, PcKeyId::kKpMultiply},
    {SDL_SCANCODE_KP_MINUS, PcKeyId::kKpMinus}, {SDL_SCANCODE_KP_PLUS, PcKeyId::kKpPlus},
    {SDL_SCANCODE_KP_DIVIDE, PcKeyId::kKpDivide},
    {SDL_SCANCODE_LCTRL, PcKeyId::kCtrl}, {SDL_SCANCODE_RCTRL, PcKeyId::kCtrl},
    {SDL_SCANCODE_LSHIFT, PcKeyId::kLeftShift}, {SDL_SCANCODE_RSHIFT, PcKeyId::kRightShift},
    {SDL_SCANCODE_LALT, PcKeyId::kAlt}, {SDL_SCANCODE_RALT, PcKeyId::kAlt},
    {SDL_SCANCODE_CAPSLOCK, PcKeyId::kCapsLock}, {SDL_SCANCODE_NUMLOCKCLEAR, PcKeyId::kNumLock},
    {SDL_SCANCODE_SCROLLLOCK, PcKeyId::kScrollLock},
};
// clang-format on

}  // namespace

// A linear search, run once per key-down event; the first matching row wins, so a second row for
// the same scancode would have no effect.
std::optional<vpc::PcKeyId> pc_key_at(SDL_Scancode scancode) {
  for (const Entry& e : kEntries)
    if (e.scancode == scancode) return e.key;
  return std::nullopt;
}

HostKeyEvent host_key_event(const SDL_KeyboardEvent& event) {
  const uint16_t mod = event.keysym.mod;
  const SDL_Keycode sym = event.keysym.sym;
  HostKeyEvent out;
  // Kept even where the table has no PC key. The window reports a key's release by scancode alone,
  // so the press must carry the same number.
  out.position = event.keysym.scancode;
  out.key = pc_key_at(event.keysym.scancode);
  out.repeat = event.repeat != 0;
  // KMOD_SHIFT and KMOD_CTRL cover the left and right keys alike, so either one sets the flag.
  out.shift = (mod & KMOD_SHIFT) != 0;
  out.ctrl = (mod & KMOD_CTRL) != 0;
  // This is the state of the lock, not whether the Num Lock key is held down.
  out.num_lock = (mod & KMOD_NUM) != 0;
  // The keycode follows the layout: on a French keyboard the key at SDL_SCANCODE_Q yields SDLK_a,
  // so key is kQ while layout_letter is 'a'. Shift does not alter the keycode, so the letter is
  // lower case. Other keycodes leave the field at its default.
  if (sym >= SDLK_a && sym <= SDLK_z) out.layout_letter = static_cast<char>('a' + (sym - SDLK_a));
  return out;
}

}  // namespace host::window
