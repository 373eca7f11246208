// What apply draws again after a yes/no answer: a wrong letter redraws only its field,
// never the question, and a no at the confirmation restarts the form in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "apply/apply_main.h"
#include "pc/machine.h"
#include "tests/support/apply_test_support.h"
#include "tests/support/glyph_ink.h"
#include "tests/support/test_support.h"

namespace {

using apply::apply_main;

namespace fs = std::filesystem;

constexpr uint8_t kMarker = 201;  // neither a text row colour nor a backdrop value

// The first ink pixel of a character's glyph, as (column, row) in its cell.
std::pair<int, int> first_ink(uint8_t c) {
  const std::vector<InkPixel> ink = ink_pixels(std::string(1, static_cast<char>(c)), 0, 0);
  return ink.empty() ? std::pair{-1, -1} : std::pair{ink[0].x, ink[0].y};
}

void put_pixel(vpc::Machine& m, int x, int y, uint8_t colour) {
  m.out16(0x3C4, static_cast<uint16_t>(0x02 | ((1u << (x & 3)) << 8)));
  m.write8(0xA000, static_cast<uint16_t>(y * 80 + (x >> 2)), colour);
}

TEST(ApplyYesNoRedraw, AWrongLetterRedrawsOnlyTheFieldAndNoRestartsTheFormInPlace) {
  constexpr int kMark = KeyFeed::kClose - 1;   // put the markers on the screen
  constexpr int kCheck = KeyFeed::kClose - 2;  // see which markers are still there
  struct Marker {
    int x, y;
    bool kept;  // at every check
  };
  struct Case {
    const char* what;
    std::vector<Marker> markers;
    std::vector<int> tail;  // after the twelve answers
  };
  const auto [ix, iy] = first_ink('I');
  const auto [sx, sy] = first_ink('S');
  const auto [ex, ey] = first_ink('E');
  const std::vector<Case> cases = {
      {"wrong letters at the confirmation",
       {{12 + ix, 338 + iy, true}},
       {'x', kMark, '\r', kCheck, '1', '\r', kCheck, ' ', '\r', kCheck, 'y', '\r', 'n', '\r'}},
      {"wrong letters at the save question",
       {{12 + sx, 364 + sy, true}},
       {'Y', '\r', 'q', kMark, '\r', kCheck, '0', '\r', kCheck, 'n', '\r'}},
      // A no: the handle's prompt is drawn anew, and nothing else is cleared or redrawn:
      // not the backdrop, not the title's row, not the confirmation's prompt.
      {"no at the confirmation",
       {{12 + ex, 70 + ey, false}, {5, 60, true}, {300, 10, true}, {12 + ix, 338 + iy, true}},
       {'n', kMark, '\r', kCheck}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    TestPc pc(vpc::MachineConfig{.current_directory = dir.path()});
    KeyFeed feed(answer_keys(kShortAnswers, c.tail));
    int checks = 0;
    feed.on_other = [&](int event, vpc::Machine& m) {
      if (event == kMark) {
        for (const Marker& k : c.markers) put_pixel(m, k.x, k.y, kMarker);
        return;
      }
      ++checks;
      vpc::Picture p;
      m.vga().scan_out(&p);
      for (const Marker& k : c.markers)
        EXPECT_EQ(pixel(p, k.x, k.y) == kMarker, k.kept)
            << c.what << ", check " << checks << ": (" << k.x << ", " << k.y << ")";
    };
    feed.attach(pc.host);
    pc.run(apply_main);
    EXPECT_TRUE(feed.all_taken()) << c.what;
    EXPECT_GT(checks, 0) << c.what;
    EXPECT_TRUE(fs::is_empty(dir.path())) << c.what << ": nothing was to be saved";
  }
}

}  // namespace
