#pragma once
// The text the programs say they drew, kept beside the picture for hosts that give it to
// readers. A program's text renderer reports each string it draws through the screen
// text port, one run in one string output (REP OUTSB):
//
//   x (low byte, high byte), y (low, high), colour, step, flags, length, characters
//
// colour is the top glyph row's palette entry, each row below it `step` entries darker;
// flags say how the run was drawn (kTextRunShadowed, kTextRunTitle). Nothing of this
// reaches the picture, and a machine that is not asked to keep the runs ignores them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/vga.h"

namespace vpc {

inline constexpr uint8_t kTextRunShadowed = 0x01;  // over a drop shadow
inline constexpr uint8_t kTextRunTitle = 0x02;     // a title, drawn in the heading style

struct TextRun {
  uint16_t x = 0;
  uint16_t y = 0;
  uint8_t colour = 0;
  uint8_t step = 0;
  uint8_t flags = 0;
  std::string text;  // code page 437
  // Shadowed text and titles stand out: the questions, titles and headings.
  bool heading() const { return (flags & (kTextRunShadowed | kTextRunTitle)) != 0; }
  friend bool operator==(const TextRun& a, const TextRun& b) {
    return a.x == b.x && a.y == b.y && a.colour == b.colour && a.step == b.step &&
           a.flags == b.flags && a.text == b.text;
  }
};

class ScreenText {
 public:
  // `rom` is the ROM segment, whose glyph table the check draws the runs with.
  explicit ScreenText(const std::array<uint8_t, 65536>& rom) : rom_(rom) {}

  // A byte written to the port.
  void take(uint8_t byte);
  // A mode set cleared the screen and everything on it.
  void clear();

  // The runs `picture` shows, in the order they were drawn. A run is shown once every ink
  // pixel of its glyphs holds its row's colour; from then on it stays while its cells'
  // pixels stay as they were, and goes for good when they change. A run not yet shown
  // (drawn off screen, to be presented later) waits until it is. A new run replaces any
  // older one its cells overlap.
  const std::vector<TextRun>& shown(const Picture& picture);
  // Counts the runs added and the clears: while it stays, shown() gives for the same
  // pixels what it gave before.
  uint64_t changes() const { return changes_; }

 private:
  struct Kept {
    TextRun run;
    bool seen = false;
    uint64_t cells = 0;  // a hash of the cells' pixels when first seen
  };
  void add(TextRun run);
  bool ink_matches(const TextRun& run, const Picture& picture) const;
  static uint64_t cells_hash(const TextRun& run, const Picture& picture);

  const std::array<uint8_t, 65536>& rom_;
  std::array<uint8_t, 8> header_{};
  size_t header_bytes_ = 0;
  TextRun pending_;
  std::vector<Kept> kept_;
  std::vector<TextRun> shown_;
  uint64_t changes_ = 0;
};

}  // namespace vpc
