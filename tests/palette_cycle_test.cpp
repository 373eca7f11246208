/*
 * Fires timer ticks by hand on a simulated PC and checks the red sawtooth that palette cycling
 * moves through DAC entries 1 to 127. The handler passes each tick on to the one installed before
 * it, so the order of installing matters. The phase is a global, not part of the machine, so the
 * cycling state is reset before each install.
 */
#include "apply/palette_cycle.h"

#include <gtest/gtest.h>

#include "common/pc.h"
#include "tests/support/test_support.h"

namespace {

using namespace apply;
using namespace vk;

std::vector<int> reds(const TestPc& pc, int first, int last) {
  std::vector<int> out;
  for (int i = first; i <= last; ++i)
    out.push_back(pc.machine->vga().dac().entry(static_cast<uint8_t>(i)).r);
  return out;
}

int chained_calls;

class PaletteCycleTick : public ::testing::Test {
 protected:
  // Installs the handler over a counting one and lets `ticks` ticks fire.
  void run_ticks(int ticks) {
    chained_calls = 0;
    // Static, so that the lambda below can use it without a capture.
    static int count;
    count = ticks;
    pc.run([] {
      reset_palette_cycling();
      set_video_mode(0x13);
      dos_set_vector(kTimerTickVector, far_address_of([] { ++chained_calls; }));
      install_palette_cycling();
      for (int i = 0; i < count; ++i) vpc::Machine::active().timer_tick();
    });
  }
  TestPc pc;
};

TEST_F(PaletteCycleTick, FirstTickMovesTheSawtoothToEntryFour) {
  run_ticks(1);
  EXPECT_EQ(cycle_phase, 4);
  // The ramp starts at entry 4 with 0 and reaches 61 at entry 127; entries 1 to 3 hold its end,
  // 62, 62 and 63.
  std::vector<int> expected = {62, 62, 63};
  for (int i = 4; i <= 127; ++i) expected.push_back((i - 4) / 2);
  EXPECT_EQ(reds(pc, 1, 127), expected);
  EXPECT_EQ(pc.machine->vga().dac().entry(0), (vpc::Rgb6{0, 0, 0}));
  EXPECT_EQ(pc.machine->vga().dac().entry(5).g, 0);
  EXPECT_EQ(pc.machine->vga().dac().entry(5).b, 0);
  EXPECT_EQ(chained_calls, 1);
}

TEST_F(PaletteCycleTick, TheThirtySecondTickWrapsToPhaseOne) {
  run_ticks(32);
  EXPECT_EQ(cycle_phase, 1);
  std::vector<int> expected;
  for (int i = 1; i <= 127; ++i) expected.push_back((i - 1) / 2);
  EXPECT_EQ(reds(pc, 1, 127), expected);
  EXPECT_EQ(chained_calls, 32);
}

TEST(PaletteCycling, PhaseRunsItsPeriodOfThirtyTwoTicks) {
  static std::vector<int> phases;
  phases.clear();
  TestPc pc;
  pc.run([] {
    reset_palette_cycling();
    set_video_mode(0x13);
    install_palette_cycling();
    for (int i = 0; i < 100; ++i) {
      vpc::Machine::active().timer_tick();
      phases.push_back(cycle_phase);
    }
  });
  // The phase grows by 4 a tick. After 124 and after 125 alike it goes to 1, not to a remainder,
  // so the first lap runs from 4 to 124 and the later ones from 1 to 125.
  for (int t = 1; t <= 31; ++t) EXPECT_EQ(phases[t - 1], 4 * t) << "tick " << t;
  EXPECT_EQ(phases[31], 1);
  for (int t = 33; t <= 63; ++t) EXPECT_EQ(phases[t - 1], 4 * (t - 32) + 1) << "tick " << t;
  for (int t = 64; t <= 100; ++t) EXPECT_EQ(phases[t - 1], phases[t - 33]) << "tick " << t;
}

TEST(PaletteCycling, RemovingPutsThePreviousVectorBack) {
  TestPc pc;
  pc.run([] {
    reset_palette_cycling();
    install_palette_cycling();
    remove_palette_cycling();
  });
  EXPECT_EQ(pc.machine->vector(0x1C), vpc::Machine::kBiosIret);
}

}  // namespace
