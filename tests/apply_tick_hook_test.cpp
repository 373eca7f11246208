// apply's order of events, where the finished picture cannot show it: when the tick hook
// goes in, what the tick does before it chains and to whom, the state of the machine when
// the console line is written, the order of an empty cell's pixels, and what a yes/no
// answer draws again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "apply/apply_main.h"
#include "apply/line_editor.h"
#include "apply/palette_cycle.h"
#include "apply/planar_screen.h"
#include "assets/assets.h"
#include "common/palette.h"
#include "common/pc.h"
#include "pc/machine.h"
#include "tests/apply_test_support.h"
#include "tests/glyph_ink.h"
#include "tests/test_support.h"

namespace {

using namespace apply;
using namespace vk;

namespace fs = std::filesystem;

// ---- the tick handler: all 127 entries first, cycle_phase..127 then 1.., then the chain ----

struct ChainedCall {
  int phase;
  bool entries_done;    // 1..127 hold this tick's sawtooth, green and blue 0
  uint8_t write_index;  // the DAC's index: one past the entry written last
};
std::vector<ChainedCall> chained_calls;

void record_chained_call() {
  const vpc::VgaDac& dac = vpc::Machine::active().vga().dac();
  bool done = true;
  for (int i = 1; i <= 127; ++i) {
    const int red = ((i - cycle_phase) % 127 + 127) % 127 / 2;
    done &= dac.entry(static_cast<uint8_t>(i)) == vpc::Rgb6{static_cast<uint8_t>(red), 0, 0};
  }
  chained_calls.push_back({cycle_phase, done, dac.write_index()});
}

TEST(ApplyTickOrder, EveryEntryIsWrittenBeforeTheChainAndTheLowEntriesLast) {
  chained_calls.clear();
  TestPc pc;
  pc.run([] {
    reset_palette_cycling();
    set_video_mode(0x13);
    dos_set_vector(kTimerTickVector, far_address_of(record_chained_call));
    install_palette_cycling();
    for (int t = 0; t < 66; ++t) {
      // Every entry made green first, so that one the tick does not write shows.
      for (int i = 0; i <= 127; ++i) set_dac_entry(static_cast<uint8_t>(i), 5, 33, 7);
      vpc::Machine::active().timer_tick();
    }
  });
  ASSERT_EQ(chained_calls.size(), 66u);
  for (size_t t = 0; t < chained_calls.size(); ++t) {
    const ChainedCall& c = chained_calls[t];
    const int want_phase =
        t < 31 ? 4 * static_cast<int>(t + 1) : 1 + 4 * static_cast<int>((t - 31) % 32);
    EXPECT_EQ(c.phase, want_phase) << "tick " << t + 1;
    EXPECT_TRUE(c.entries_done) << "tick " << t + 1 << ": chained before the palette was done";
    // Entries cycle_phase..127 go first, then 1..cycle_phase-1; at phase 1 only the first run.
    EXPECT_EQ(c.write_index, c.phase == 1 ? 128 : c.phase) << "tick " << t + 1;
  }
  EXPECT_EQ(pc.machine->vga().dac().entry(0), (vpc::Rgb6{5, 33, 7})) << "entry 0 is never written";
}

// ---- the whole program over a handler of its own at 1Ch ----

int ticks_chained = 0;
bool chained_while_hooked = true;
FarPtr first_handler{};

void count_chained_tick() {
  ++ticks_chained;
  // Reached through apply's handler: the vector points elsewhere and the phase has moved.
  chained_while_hooked &= vpc::Machine::active().vector(0x1C) != first_handler && cycle_phase != 0;
}

TEST(ApplyTickOrder, TheProgramChainsToTheHandlerItFoundAndPutsThatOneBack) {
  struct Case {
    const char* what;
    std::vector<int> tail;
    bool block_the_file;
    int status;
  };
  const std::vector<Case> cases = {
      {"not saved", {'y', '\r', 'n', '\r'}, false, 0},
      {"saved", {'Y', '\r', 'Y', '\r', ' '}, false, 0},
      {"a file that cannot be created", {'Y', '\r', 'Y', '\r', ' '}, true, 5},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.block_the_file) fs::create_directory(dir.path() / "Zed_2.APP");
    vpc::MachineConfig config;
    config.current_directory = dir.path();
    TestPc pc(config);
    const std::vector<int> keys = answer_keys(kShortAnswers, c.tail);
    KeyFeed feed(keys);
    feed.on_wait = [](vpc::Machine& m) { m.timer_tick(); };
    feed.attach(pc.host);
    ticks_chained = 0;
    chained_while_hooked = true;
    const int status = pc.run([] {
      first_handler = far_address_of(count_chained_tick);
      dos_set_vector(kTimerTickVector, first_handler);
      apply_main();
    });
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_TRUE(feed.all_taken()) << c.what;
    EXPECT_EQ(static_cast<uint32_t>(ticks_chained), pc.machine->tick_counter()) << c.what;
    EXPECT_GE(static_cast<size_t>(ticks_chained), keys.size()) << c.what << ": a tick at every key";
    EXPECT_TRUE(chained_while_hooked) << c.what;
    EXPECT_EQ(pc.machine->vector(0x1C), first_handler) << c.what << ": not the vector found";
  }
}

// ---- what the machine is like when the console line goes out ----

struct ConsoleWrite {
  std::string text;
  bool hook_removed;
  bool text_mode;
  size_t open_files;
  std::string file;  // the .APP file's bytes at that moment
};

// Standard output that notes the machine's state at each write.
class WatchingSink : public vpc::OutputSink {
 public:
  size_t write(std::span<const uint8_t> bytes, int*) override {
    vpc::Picture p;
    machine->vga().scan_out(&p);
    ConsoleWrite w{std::string(bytes.begin(), bytes.end()),
                   machine->vector(0x1C) == vpc::Machine::kBiosIret, p.width == 640,
                   machine->files().open_files(), dir->read("Zed_2.APP")};
    writes.push_back(std::move(w));
    return bytes.size();
  }
  vpc::Machine* machine = nullptr;
  const TempDir* dir = nullptr;
  std::vector<ConsoleWrite> writes;
};

TEST(ApplyTeardownOrder, TheConsoleLineComesAfterTheHookIsOutAndTextModeIsBack) {
  struct Case {
    const char* what;
    std::vector<int> tail;
    bool block_the_file;
    int status;
    std::string text_start;
    bool file_written;
  };
  const std::vector<Case> cases = {
      {"saved", {'Y', '\r', 'y', '\r', 'q'}, false, 0, "Info saved!\r\n", true},
      {"not saved", {'Y', '\r', 'N', '\r'}, false, 0, "info NOT saved!\r\n", false},
      {"a file that cannot be created",
       {'Y', '\r', 'Y', '\r', 'q'},
       true,
       5,
       "Runtime error 005 at ",
       false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.block_the_file) fs::create_directory(dir.path() / "Zed_2.APP");
    vpc::MachineConfig config;
    config.current_directory = dir.path();
    TestHost host;
    WatchingSink sink;
    vpc::Machine machine(config, host, sink);
    sink.machine = &machine;
    sink.dir = &dir;
    KeyFeed feed(answer_keys(kShortAnswers, c.tail));
    feed.attach(host);
    EXPECT_EQ(machine.run(apply_main), c.status) << c.what;
    ASSERT_EQ(sink.writes.size(), 1u) << c.what << ": one console line, in one piece";
    const ConsoleWrite& w = sink.writes[0];
    EXPECT_EQ(w.text.substr(0, c.text_start.size()), c.text_start) << c.what;
    EXPECT_TRUE(w.hook_removed) << c.what << ": the tick hook was still in at the console line";
    EXPECT_TRUE(w.text_mode) << c.what << ": the console line came before text mode";
    if (c.file_written) {
      EXPECT_EQ(w.open_files, 0u) << c.what << ": the file was not closed yet";
      EXPECT_EQ(w.file, expected_app_file(kShortAnswers)) << c.what << ": the whole file";
    } else if (!c.block_the_file) {
      EXPECT_FALSE(fs::exists(dir.path() / "Zed_2.APP")) << c.what;
    }
  }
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

TEST(ApplyEditorOrder, AnEmptyCellIsDrawnColumnByColumnFromTheTop) {
  vpc::MachineConfig config;
  config.tick_after_each_port_write = true;
  TestPc pc(config);
  pc.host.on_idle = [](vpc::Machine&) { throw vpc::HostStop{99}; };  // the first key wait
  watching_cells = false;
  cell_pixels_in_order.clear();
  pc.run([] {
    enter_planar_mode();
    for (uint16_t offset = 0; offset < 32000; ++offset) poke8(kDisplaySegment, offset, kBackground);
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

// ---- a wrong yes/no letter: only the field is drawn again, never the question ----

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

TEST(ApplyQuestionsOrder, AWrongLetterRedrawsOnlyTheFieldAndNoRestartsTheFormInPlace) {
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
    vpc::MachineConfig config;
    config.current_directory = dir.path();
    TestPc pc(config);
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

// ---- start-up: the hook goes in once the planar screen is set, before the palette ----

struct FirstCycledTick {
  bool seen = false;
  bool planar_mode_set = false;
  bool static_half_not_yet_set = false;
  bool screen_still_clear = false;
};
FirstCycledTick first_cycled_tick;

void note_first_cycled_tick() {
  if (cycle_phase == 0 || first_cycled_tick.seen) return;  // not yet through apply's handler
  const vpc::Vga& vga = vpc::Machine::active().vga();
  FirstCycledTick& f = first_cycled_tick;
  f.seen = true;
  f.planar_mode_set = vga.sequencer().reg(0x04) == 0x06 && vga.crtc().reg(0x09) == 0x40 &&
                      vga.crtc().reg(0x14) == 0x00 && vga.crtc().reg(0x17) == 0xE3;
  f.static_half_not_yet_set = vga.dac().entry(255) != vpc::Rgb6{40, 63, 63};
  f.screen_still_clear = true;
  for (unsigned plane = 0; plane < 4; ++plane)
    for (uint16_t offset = 0; offset < 32000; ++offset)
      f.screen_still_clear &= vga.memory().plane_byte(plane, offset) == 0;
  throw vpc::HostStop{98};  // all that was to be seen
}

TEST(ApplyStartUpOrder, TheHookGoesInAfterThePlanarScreenAndBeforeThePalette) {
  // A tick after every port write, so that the first tick through apply's handler comes
  // at the first port write after it went in.
  TempDir dir;
  vpc::MachineConfig config;
  config.current_directory = dir.path();
  config.tick_after_each_port_write = true;
  TestPc pc(config);
  first_cycled_tick = {};
  pc.run([] {
    dos_set_vector(kTimerTickVector, far_address_of(note_first_cycled_tick));
    apply_main();
  });
  EXPECT_TRUE(first_cycled_tick.seen);
  EXPECT_TRUE(first_cycled_tick.planar_mode_set) << "the hook went in before the screen was set";
  EXPECT_TRUE(first_cycled_tick.static_half_not_yet_set) << "the hook went in after the ramps";
  EXPECT_TRUE(first_cycled_tick.screen_still_clear) << "the hook went in after the backdrop";
}

}  // namespace
