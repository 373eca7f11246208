#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/pc_keys.h"

// A headless run's script, parsed and expanded into single steps before anything runs.
//
//   wait N          N more timer ticks
//   down NAME       press and hold (with typematic repeat); up NAME releases
//   key NAME        a tap: down NAME, wait 2, up NAME
//   type TEXT       a tap of each character after "type ", blanks included
//   shot FILE.png   the picture the display shows now
//   close           what closing the window does
//   # ...           a comment; blank lines are skipped
//
// NAME is a key name of pc_keys.h (Enter, Esc, Backspace, Tab, Space, Left, Right, Up,
// Down, F1..F12, Kp4, Kp6, ...) or one character, optionally after "ctrl+".

// A key as the script presses it: a keyboard key with the modifiers it needs, or, for a
// character no US key types (such as 'ñ'), only its code page 437 code for the BIOS queue.
struct ScriptKey {
  const vpc::PcKey* key = nullptr;
  bool shift = false;
  bool ctrl = false;
  uint8_t character = 0;  // when key is nullptr
};

struct ScriptStep {
  enum class Kind { kWait, kDown, kUp, kShot, kClose };
  Kind kind;
  int line;            // the script line it came from, counted from 1
  uint32_t ticks = 0;  // kWait
  ScriptKey key;       // kDown, kUp
  std::string path;    // kShot
};

struct ScriptError {
  int line;
  std::string message;
};

// Returns the steps, or the first error.
std::optional<std::vector<ScriptStep>> parse_script(std::string_view text, ScriptError* error);

// A key NAME as scripts write it; nothing for an unknown name.
std::optional<ScriptKey> parse_key_name(std::string_view name);
