/*
 * Runs the palette and random-number routines and compares their results with fixed figures.
 * Palette code runs as a program on a simulated PC, whose DAC is read back once the run is over;
 * the random tests need no machine and look at the generator's global state. The last test lets a
 * timer tick fire after each port write, to see whether an entry's four writes stay together.
 */
#include <gtest/gtest.h>

#include "common/palette.h"
#include "common/pc.h"
#include "common/program_start.h"
#include "common/random.h"
#include "tests/support/test_support.h"

namespace {

using namespace vk;

struct Entry {
  uint8_t index;
  vpc::Rgb6 colour;
};

vpc::Rgb6 dac(const TestPc& pc, uint8_t index) {
  return pc.machine->vga().dac().entry(index);
}

TEST(PaletteRamp, GivesTheInterpolatedEntries) {
  struct Case {
    const char* name;
    void (*ramps)();
    std::vector<Entry> expected;
  };
  const std::vector<Case> cases = {
      {"info's ramp",
       [] { palette_ramp(0, 255, 0, 0, 0, 40, 40, 63); },
       {{0, {0, 0, 0}},
        {1, {0, 0, 0}},
        {100, {15, 15, 24}},
        {128, {20, 20, 31}},
        {255, {40, 40, 63}}}},
      {"apply's two ramps",
       [] {
         palette_ramp(128, 255, 10, 10, 10, 40, 63, 63);
         palette_ramp(0, 127, 0, 0, 0, 63, 0, 0);
       },
       {{3, {1, 0, 0}},
        {64, {31, 0, 0}},
        {127, {63, 0, 0}},
        {128, {10, 10, 10}},
        {200, {27, 40, 40}},
        {250, {38, 60, 60}},
        {255, {40, 63, 63}}}},
      {"a falling ramp truncates toward zero",
       [] { palette_ramp(0, 127, 63, 0, 0, 0, 0, 0); },
       {{1, {63, 0, 0}}, {64, {32, 0, 0}}, {126, {1, 0, 0}}, {127, {0, 0, 0}}}},
  };
  // Each channel adds its whole difference times the step over the span, cut toward zero. Entry
  // 200 of apply's upper ramp is step 72 of 127, so red is 10 + 30 * 72 / 127 = 27; entry 64 of
  // the falling ramp is 63 - 31 = 32, where rounding down would give 31.
  for (const Case& c : cases) {
    TestPc pc;
    pc.run(c.ramps);
    for (const Entry& e : c.expected)
      EXPECT_EQ(dac(pc, e.index), e.colour) << c.name << ", entry " << int(e.index);
  }
}

TEST(PaletteRamp, WritesNothingWhenFirstIsAboveLast) {
  TestPc pc;
  pc.run([] {
    set_dac_entry(4, 1, 2, 3);
    set_dac_entry(5, 4, 5, 6);
    palette_ramp(5, 4, 63, 63, 63, 63, 63, 63);
  });
  EXPECT_EQ(dac(pc, 4), (vpc::Rgb6{1, 2, 3}));
  EXPECT_EQ(dac(pc, 5), (vpc::Rgb6{4, 5, 6}));
  EXPECT_EQ(pc.machine->vga().dac().write_index(), 6) << "no further DAC write";
}

TEST(RandomBelow, FollowsTheGeneratorFromStateZero) {
  begin_program();
  std::vector<uint32_t> states;
  std::vector<uint16_t> draws;
  for (int i = 0; i < 8; ++i) {
    // A draw first steps the state and then scales it: the third state, 3698175007, times 10 and
    // shifted right by 32 gives 8.
    draws.push_back(random_below(10));
    states.push_back(rand_seed);
  }
  EXPECT_EQ(std::vector<uint32_t>(states.begin(), states.begin() + 4),
            (std::vector<uint32_t>{1, 134775814, 3698175007u, 870078620}));
  EXPECT_EQ(draws, (std::vector<uint16_t>{0, 0, 8, 2, 2, 6, 3, 1}));
}

TEST(RandomBelow, ZeroGivesZeroAndStillAdvances) {
  begin_program();
  // The state steps even when the limit is 0, so the draw at the end uses the third state of the
  // sequence.
  EXPECT_EQ(random_below(0), 0);
  EXPECT_EQ(rand_seed, 1u);
  EXPECT_EQ(random_below(0), 0);
  EXPECT_EQ(rand_seed, 134775814u);
  EXPECT_EQ(random_below(65535), static_cast<uint16_t>((3698175007ull * 65535) >> 32));
}

TEST(SetDacEntry, IsNotSplitByATickHandlerThatWritesTheDac) {
  // A tick after every port write of the main flow: the handler rewrites entry 1.
  vpc::MachineConfig config;
  config.tick_after_each_port_write = true;
  static int handler_runs;
  handler_runs = 0;
  auto install = [] {
    dos_set_vector(kTimerTickVector, far_address_of([] {
                     ++handler_runs;
                     set_dac_entry(1, 9, 9, 9);
                   }));
  };
  TestPc protected_pc(config);
  protected_pc.run([&] {
    install();
    palette_ramp(128, 255, 10, 10, 10, 40, 63, 63);
  });
  // The ramp sets 128 entries, so the handler ran at least as often as entries were set.
  EXPECT_GT(handler_runs, 127);
  EXPECT_EQ(dac(protected_pc, 128), (vpc::Rgb6{10, 10, 10}));
  EXPECT_EQ(dac(protected_pc, 200), (vpc::Rgb6{27, 40, 40}));
  EXPECT_EQ(dac(protected_pc, 255), (vpc::Rgb6{40, 63, 63}));

  // The same four writes without keeping the tick out do get split.
  TestPc unprotected_pc(config);
  unprotected_pc.run([&] {
    install();
    // The tick after this write runs the handler, which sets entry 1 and leaves the write index at
    // 2; the bytes meant for entry 200 go elsewhere.
    out8(0x3C8, 200);
    out8(0x3C9, 27);
    out8(0x3C9, 40);
    out8(0x3C9, 40);
  });
  EXPECT_NE(dac(unprotected_pc, 200), (vpc::Rgb6{27, 40, 40}));
}

}  // namespace
