#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/shared/key_tap.h"
#include "pc/pc_keys.h"

// A headless run's script, parsed and checked before anything runs.
//
//   wait N          N more timer ticks (at most kMaxWaitTicks)
//   down NAME       press and hold (with typematic repeat); up NAME releases
//   key NAME        a tap: down NAME, wait 2, up NAME
//   type TEXT       a tap of each character after "type ", blanks included
//   shot FILE.png   the picture the display shows now
//   close           what closing the window does
//   # ...           a comment; blank lines are skipped
//
// NAME is a key name of pc_keys.h (Enter, Esc, Backspace, Tab, Space, Left, Right, Up,
// Down, F1..F12, Kp4, Kp6, ...) or one character, optionally after "ctrl+". A UTF-8
// byte-order mark before the first line is skipped; a NUL byte anywhere is an error.

namespace host::headless {

// A key as the script presses it: a keyboard key with the modifiers it needs, or, for a
// character no US key types (such as 'ñ'), only its code page 437 code for the BIOS queue.
struct ScriptKey {
  const vpc::PcKey* key = nullptr;
  bool shift = false;
  bool ctrl = false;
  uint8_t character = 0;  // when key is nullptr
};

// One line's work. A `key` or `type` line is one kTaps step holding its keys; a
// ScriptCursor expands it into down, wait 2, up for each key as the run reaches it, so
// that a long line costs its keys and not three steps per character.
struct ScriptStep {
  enum class Kind { kWait, kDown, kUp, kTaps, kShot, kClose };
  Kind kind;
  int line;                     // the script line it came from, counted from 1
  uint32_t ticks = 0;           // kWait
  ScriptKey key;                // kDown, kUp
  std::string path;             // kShot
  std::vector<ScriptKey> keys;  // kTaps: never empty
};

struct ScriptError {
  int line;
  std::string message;
};

// The longest wait a line may ask for: about an hour of virtual time.
inline constexpr uint32_t kMaxWaitTicks = 65536;

// Returns the steps, or the first error.
std::optional<std::vector<ScriptStep>> parse_script(std::string_view text, ScriptError* error);

// A key NAME as scripts write it; nothing for an unknown name.
std::optional<ScriptKey> parse_key_name(std::string_view name);

}  // namespace host::headless
