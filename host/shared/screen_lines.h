#pragma once
// The screen's text as a reader takes it: the runs a machine reports shown, in reading
// order, with the runs that continue each other on a row joined into one line (apply's
// editor draws its field one character at a time).
#include <span>
#include <string>
#include <vector>

#include "pc/screen_text.h"

namespace host {

struct ScreenLine {
  int x = 0;
  int y = 0;
  std::string text;  // UTF-8
  bool heading = false;
  friend bool operator==(const ScreenLine&, const ScreenLine&) = default;
};

// Top to bottom, then left to right; a run that starts where the last one on its row
// ends makes one line with it.
std::vector<ScreenLine> screen_lines(std::span<const vpc::TextRun> runs);

// One line "X Y TEXT" for each, ending in LF.
std::string format_screen_lines(std::span<const ScreenLine> lines);

}  // namespace host
