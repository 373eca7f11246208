// The line editor driven key by key on a bare machine: what it returns, which keys make it
// redraw, what the field looks like on the way, and the order an empty cell is drawn in.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "apply/line_editor.h"
#include "apply/planar_screen.h"
#include "apply/text_shadowed.h"
#include "common/pc.h"
#include "pc/machine.h"
#include "tests/support/glyph_ink.h"
#include "tests/support/test_support.h"

namespace {

using namespace apply;
using namespace vk;

struct EditRun {
  int status = 0;
  std::string text;
  std::vector<bool> redrawn;           // per key: whether the screen changed after it
  std::vector<vpc::Picture> pictures;  // the screen at each wait for a key, then at the end
};

// Runs edit_line(x, y, max_len) on a fresh planar screen, giving it one key at each wait.
// `before` draws on the screen first.
EditRun run_editor(int16_t x, int16_t y, uint8_t max_len, const std::vector<uint8_t>& keys,
                   const std::function<void()>& before = {}) {
  EditRun run;
  TestPc pc;
  KeyFeed feed(std::vector<int>(keys.begin(), keys.end()));
  uint64_t changes_before_key = 0;
  feed.on_wait = [&](vpc::Machine& m) {
    if (!run.pictures.empty()) run.redrawn.push_back(m.vga().changes() != changes_before_key);
    vpc::Picture p;
    m.vga().scan_out(&p);
    run.pictures.push_back(std::move(p));
    changes_before_key = m.vga().changes();
  };
  feed.attach(pc.host);
  run.status = pc.run([&] {
    enter_planar_mode();
    if (before) before();
    const CountedString answer = edit_line(x, y, max_len);
    run.text = std::string(answer.view());
  });
  if (run.status == 0) {
    run.redrawn.push_back(pc.machine->vga().changes() != changes_before_key);
    run.pictures.push_back(pc.picture());
  }
  return run;
}

std::vector<uint8_t> keys_of(const std::string& s) {
  return {s.begin(), s.end()};
}

TEST(ApplyLineEditor, KeyRules) {
  struct Case {
    const char* what;
    uint8_t max_len;
    std::vector<uint8_t> keys;
    std::string result;
    std::vector<bool> redrawn;  // empty: every key redraws
  };
  const std::vector<Case> cases = {
      {"typed and finished", 15, keys_of("Zed\r"), "Zed", {}},
      {"Enter on an empty field goes on editing", 5, keys_of("\r\rx\r"), "x", {}},
      {"backspace on an empty field changes nothing", 5, keys_of("\b\bq\r"), "q", {}},
      {"backspace takes the last character", 5, keys_of("abc\b\bd\r"), "ad", {}},
      {"backspace to empty, then Enter waits", 5, keys_of("a\b\rb\r"), "b", {}},
      {"a full field replaces its last character", 3, keys_of("abcde\r"), "abe", {}},
      {"a full field of 30",
       30,
       keys_of(std::string(31, 'w') + "!\r"),
       std::string(29, 'w') + "!",
       {}},
      {"max_len 1: each key replaces the one character", 1, keys_of("xyz\r"), "z", {}},
      {"max_len 1: backspace, Enter, then a key", 1, keys_of("N\b\rY\r"), "Y", {}},
      {"blanks are kept, nothing trimmed", 5, keys_of("   \r"), "   ", {}},
      {"trailing and leading blanks", 8, keys_of(" a b \r"), " a b ", {}},
      {"127 is a character", 3, {127, 13}, "\x7f", {}},
      {"the printable range ends", 4, {32, 126, 127, 13}, " ~\x7f", {}},
      {"codes that are no keys of the editor",
       5,
       {0, 9, 27, 1, 7, 10, 12, 14, 31, 128, 164, 200, 255, 'k', 0, 13},
       "k",
       {false, false, false, false, false, false, false, false, false, false, false, false, false,
        true, false, true}},
  };
  for (const Case& c : cases) {
    const EditRun run = run_editor(20, 82, c.max_len, c.keys);
    ASSERT_EQ(run.status, 0) << c.what << ": the editor did not return";
    EXPECT_EQ(run.text, c.result) << c.what;
    const std::vector<bool> want =
        c.redrawn.empty() ? std::vector<bool>(c.keys.size(), true) : c.redrawn;
    EXPECT_EQ(run.redrawn, want) << c.what;
  }
}

// What cell `cell` (from 0) of a field at (x, y) must show: the shaded block, and over it
// the glyph of `c` in `colour` (c 0: no glyph).
void expect_cell(const vpc::Picture& p, int x, int y, int cell, uint8_t c, uint8_t colour,
                 const char* when) {
  for (int b = 0; b < 8; ++b)
    for (int a = 0; a < 8; ++a) {
      const bool ink = c != 0 && glyph_ink(c, b, a);
      const auto want = static_cast<uint8_t>(ink ? colour - 3 * b : 180 - 5 * b);
      ASSERT_EQ(pixel(p, x + 8 * cell + a, y + b), want)
          << when << ": cell " << cell << " pixel (" << a << ", " << b << ")";
    }
}

TEST(ApplyLineEditor, DrawsShadedCellsTypedGlyphsAndTheFinalColours) {
  // An earlier answer at the same place, wider glyphs than the new one will have.
  const auto earlier = [] {
    draw_text_shadowed(20, 82, 124, 0, CountedString::from("WWWWW"));
    plot_planar(60, 82, 77);  // just right of the field: must stay
  };
  const EditRun run = run_editor(20, 82, 5, keys_of("Hi\b\bMo\r"), earlier);
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.pictures.size(), 8u);
  EXPECT_EQ(run.text, "Mo");

  const vpc::Picture& start = run.pictures[0];
  for (int cell = 0; cell < 5; ++cell) expect_cell(start, 20, 82, cell, 0, 0, "start");
  EXPECT_EQ(pixel(start, 60, 82), 77) << "the field is 5 cells wide";

  const vpc::Picture& typed = run.pictures[2];  // after "Hi"
  expect_cell(typed, 20, 82, 0, 'H', 255, "after Hi");
  expect_cell(typed, 20, 82, 1, 'i', 255, "after Hi");
  for (int cell = 2; cell < 5; ++cell) expect_cell(typed, 20, 82, cell, 0, 0, "after Hi");

  const vpc::Picture& erased = run.pictures[3];  // after one backspace
  expect_cell(erased, 20, 82, 0, 'H', 255, "after backspace");
  expect_cell(erased, 20, 82, 1, 0, 0, "after backspace");

  const vpc::Picture& final = run.pictures[7];
  expect_cell(final, 20, 82, 0, 'M', 124, "finished");
  expect_cell(final, 20, 82, 1, 'o', 124, "finished");
  for (int cell = 2; cell < 5; ++cell) expect_cell(final, 20, 82, cell, 0, 0, "finished");
  EXPECT_EQ(pixel(final, 60, 82), 77);
}

TEST(ApplyLineEditor, TypingOverAFullFieldShowsOnlyTheNewCharacter) {
  const EditRun run = run_editor(220, 338, 1, keys_of("WI\r"));
  ASSERT_EQ(run.status, 0);
  expect_cell(run.pictures[1], 220, 338, 0, 'W', 255, "after W");
  expect_cell(run.pictures[2], 220, 338, 0, 'I', 255, "I over W");
  expect_cell(run.pictures[3], 220, 338, 0, 'I', 124, "finished");
}

// ---- an empty cell: column by column, each from its top row down ----

constexpr uint8_t kBackground = 7;
constexpr int kFieldX = 100, kFieldY = 60, kFieldCells = 2;
bool watching_cells = false;
std::vector<std::pair<int, int>> cell_pixels_in_order;  // (x, y) in the order first set

uint8_t screen_pixel(int x, int y) {
  return vpc::Machine::active().vga().memory().plane_byte(static_cast<unsigned>(x & 3),
                                                          static_cast<uint16_t>(y * 80 + (x >> 2)));
}

// Runs at the tick after each port write: the map mask of the next pixel has just been
// set, so every pixel before it is in memory.
void note_new_cell_pixels() {
  if (!watching_cells) return;
  for (int x = kFieldX; x < kFieldX + 8 * kFieldCells; ++x)
    for (int y = kFieldY; y < kFieldY + 8; ++y) {
      if (screen_pixel(x, y) == kBackground) continue;
      const std::pair<int, int> at{x, y};
      if (std::find(cell_pixels_in_order.begin(), cell_pixels_in_order.end(), at) ==
          cell_pixels_in_order.end())
        cell_pixels_in_order.push_back(at);
    }
}

TEST(ApplyLineEditor, AnEmptyCellIsDrawnColumnByColumnFromTheTop) {
  vpc::MachineConfig config;
  config.tick_after_each_port_write = true;
  TestPc pc(config);
  pc.host.on_idle = [](vpc::Machine&) { throw vpc::HostStop{99}; };  // the first key wait
  watching_cells = false;
  cell_pixels_in_order.clear();
  pc.run([] {
    enter_planar_mode();
    for (uint16_t offset = 0; offset < 32000; ++offset)
      write8(kDisplaySegment, offset, kBackground);
    dos_set_vector(kTimerTickVector, far_address_of(note_new_cell_pixels));
    watching_cells = true;
    edit_line(kFieldX, kFieldY, kFieldCells);
  });
  pc.run(note_new_cell_pixels);  // the last pixel, written after the last port write
  std::vector<std::pair<int, int>> want;
  for (int cell = 0; cell < kFieldCells; ++cell)
    for (int a = 0; a < 8; ++a)
      for (int b = 0; b < 8; ++b) want.emplace_back(kFieldX + 8 * cell + a, kFieldY + b);
  EXPECT_EQ(cell_pixels_in_order, want);
  const vpc::Picture p = pc.picture();
  for (int a = 0; a < 8 * kFieldCells; ++a)
    for (int b = 0; b < 8; ++b) ASSERT_EQ(pixel(p, kFieldX + a, kFieldY + b), 180 - 5 * b);
}

}  // namespace
