// apply's tick hook, where the finished picture cannot show it: when it goes in, what a
// tick does before it chains and to whom, and that the program puts back the handler it
// found.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apply/apply_main.h"
#include "apply/palette_cycle.h"
#include "common/palette.h"
#include "common/pc.h"
#include "pc/machine.h"
#include "tests/support/apply_test_support.h"
#include "tests/support/test_support.h"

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

TEST(ApplyTickHook, EveryEntryIsWrittenBeforeTheChainAndTheLowEntriesLast) {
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

TEST(ApplyTickHook, TheProgramChainsToTheHandlerItFoundAndPutsThatOneBack) {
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
    TestPc pc(vpc::MachineConfig{.current_directory = dir.path()});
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

TEST(ApplyTickHook, GoesInAfterThePlanarScreenAndBeforeThePalette) {
  // A tick after every port write, so that the first tick through apply's handler comes
  // at the first port write after it went in.
  TempDir dir;
  TestPc pc(
      vpc::MachineConfig{.current_directory = dir.path(), .tick_after_each_port_write = true});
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
