/*
 * Turns the runs a machine reports into joined UTF-8 lines, then into plain text. Sorting comes
 * first, as a run is compared only with the line before it.
 */
#include "host/shared/screen_lines.h"

#include <algorithm>

#include "host/shared/cp437.h"

namespace host {

std::vector<ScreenLine> screen_lines(std::span<const vpc::TextRun> runs) {
  std::vector<const vpc::TextRun*> order;
  order.reserve(runs.size());
  for (const vpc::TextRun& run : runs) order.push_back(&run);
  // Pointers are sorted, so the caller's runs stay as they are; runs at the same place keep their
  // given order.
  std::stable_sort(order.begin(), order.end(), [](const vpc::TextRun* a, const vpc::TextRun* b) {
    return a->y != b->y ? a->y < b->y : a->x < b->x;
  });
  std::vector<ScreenLine> lines;
  int line_end = 0;  // the column after the last line's last cell
  for (const vpc::TextRun* run : order) {
    // Counted in CP437 bytes, one to an 8-pixel cell: three characters at x 16 end at 40, and a
    // run starting at 40 joins them.
    const int end = run->x + 8 * static_cast<int>(run->text.size());
    if (!lines.empty() && lines.back().y == run->y && line_end == run->x) {
      lines.back().text += utf8_from_cp437(run->text);
      lines.back().heading = lines.back().heading || run->heading();
    } else {
      lines.push_back(ScreenLine{run->x, run->y, utf8_from_cp437(run->text), run->heading()});
    }
    line_end = end;
  }
  return lines;
}

std::string format_screen_lines(std::span<const ScreenLine> lines) {
  std::string text;
  for (const ScreenLine& line : lines)
    text += std::to_string(line.x) + " " + std::to_string(line.y) + " " + line.text + "\n";
  return text;
}

}  // namespace host
