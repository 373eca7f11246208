/*
 * Looks up a browser's key code in a fixed table and answers with a position number and a PC key.
 * The number comes from the entry's place in the table, so key presses and releases that name the
 * same code get the same number without any state being kept.
 */
#include "host/web/browser_keys.h"

namespace host::web {

namespace {

using vpc::PcKeyId;

// One browser code and the PC key it stands for. Several codes may share a PC key, as Enter and
// NumpadEnter do, but a code should stand only once: the search stops at the first match.
struct Entry {
  std::string_view code;
  PcKeyId key;
};

// clang-format off
constexpr Entry kEntries[] = {
    {"KeyA", PcKeyId::kA}, {"KeyB", PcKeyId::kB}, {"KeyC", PcKeyId::kC}, {"KeyD", PcKeyId::kD},
    {"KeyE", PcKeyId::kE}, {"KeyF", PcKeyId::kF}, {"KeyG", PcKeyId::kG}, {"KeyH", PcKeyId::kH},
    {"KeyI", PcKeyId::kI}, {"KeyJ", PcKeyId::kJ}, {"KeyK", PcKeyId::kK}, {"KeyL", PcKeyId::kL},
    {"KeyM", PcKeyId::kM}, {"KeyN", PcKeyId::kN}, {"KeyO", PcKeyId::kO}, {"KeyP", PcKeyId::kP},
    {"KeyQ", PcKeyId::kQ}, {"KeyR", PcKeyId::kR}, {"KeyS", PcKeyId::kS}, {"KeyT", PcKeyId::kT},
    {"KeyU", PcKeyId::kU}, {"KeyV", PcKeyId::kV}, {"KeyW", PcKeyId::kW}, {"KeyX", PcKeyId::kX},
    {"KeyY", PcKeyId::kY}, {"KeyZ", PcKeyId::kZ}, {"Digit1", PcKeyId::k1},
    {"Digit2", PcKeyId::k2}, {"Digit3", PcKeyId::k3}, {"Digit4", PcKeyId::k4},
    {"Digit5", PcKeyId::k5}, {"Digit6", PcKeyId::k6}, {"Digit7", PcKeyId::k7},
    {"Digit8", PcKeyId::k8}, {"Digit9", PcKeyId::k9}, {"Digit0", PcKeyId::k0},
    {"Minus", PcKeyId::kMinus}, {"Equal", PcKeyId::kEquals},
    {"BracketLeft", PcKeyId::kLeftBracket}, {"BracketRight", PcKeyId::kRightBracket},
    {"Backslash", PcKeyId::kBackslash}, {"Semicolon", PcKeyId::kSemicolon},
    {"Quote", PcKeyId::kQuote}, {"Backquote", PcKeyId::kBackquote}, {"Comma", PcKeyId::kComma},
    {"Period", PcKeyId::kPeriod}, {"Slash", PcKeyId::kSlash},
    {"IntlBackslash", PcKeyId::k102nd}, {"Enter", PcKeyId::kEnter},
    {"NumpadEnter", PcKeyId::kEnter}, {"Escape", PcKeyId::kEsc},
    {"Backspace", PcKeyId::kBackspace}, {"Tab", PcKeyId::kTab}, {"Space", PcKeyId::kSpace},
    {"ArrowLeft", PcKeyId::kLeft}, {"ArrowRight", PcKeyId::kRight}, {"ArrowUp", PcKeyId::kUp},
    {"ArrowDown", PcKeyId::kDown}, {"Home", PcKeyId::kHome}, {"End", PcKeyId::kEnd},
    {"PageUp", PcKeyId::kPageUp}, {"PageDown", PcKeyId::kPageDown},
    {"Insert", PcKeyId::kInsert}, {"Delete", PcKeyId::kDelete}, {"F1", PcKeyId::kF1},
    {"F2", PcKeyId::kF2}, {"F3", PcKeyId::kF3}, {"F4", PcKeyId::kF4}, {"F5", PcKeyId::kF5},
    {"F6", PcKeyId::kF6}, {"F7", PcKeyId::kF7}, {"F8", PcKeyId::kF8}, {"F9", PcKeyId::kF9},
    {"F10", PcKeyId::kF10}, {"F11", PcKeyId::kF11}, {"F12", PcKeyId::kF12},
    {"Numpad0", PcKeyId::kKp0}, {"Numpad1", PcKeyId::kKp1}, {"Numpad2", PcKeyId::kKp2},
    {"Numpad3", PcKeyId::kKp3}, {"Numpad4", PcKeyId::kKp4}, {"Numpad5", PcKeyId::kKp5},
    {"Numpad6", PcKeyId::kKp6}, {"Numpad7", PcKeyId::kKp7}, {"Numpad8", PcKeyId::kKp8},
    {"Numpad9", PcKeyId::kKp9}, {"NumpadDecimal", PcKeyId::kKpPeriod},
    {"NumpadMultiply", PcKeyId::kKpMultiply}, {"NumpadSubtract", PcKeyId::kKpMinus},
    {"NumpadAdd", PcKeyId::kKpPlus}, {"NumpadDivide", PcKeyId::kKpDivide},
    {"ControlLeft", PcKeyId::kCtrl}, {"ControlRight", PcKeyId::kCtrl},
    {"ShiftLeft", PcKeyId::kLeftShift}, {"ShiftRight", PcKeyId::kRightShift},
    {"AltLeft", PcKeyId::kAlt}, {"AltRight", PcKeyId::kAlt}, {"CapsLock", PcKeyId::kCapsLock},
    {"NumLock", PcKeyId::kNumLock}, {"ScrollLock", PcKeyId::kScrollLock},
};
// clang-format on

}  // namespace

// The code is compared exactly, case included, by a search from the top of the table.
BrowserKey browser_key(std::string_view code) {
  // Positions are counted from 1 because 0 means an unknown code. KeyA is 1 and KeyZ 26; Enter is
  // 49 and NumpadEnter 50, so the two can be told apart when one is released while the other is
  // held, though both give kEnter. Reordering the table changes the numbers but nothing within a
  // run.
  for (uint32_t i = 0; i < std::size(kEntries); ++i)
    if (kEntries[i].code == code) return BrowserKey{i + 1, kEntries[i].key};
  // An unknown or empty code gets position 0 and no key, so all such codes look alike to the
  // caller.
  return BrowserKey{};
}

}  // namespace host::web
