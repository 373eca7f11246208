// apply's backdrop as the headless runner shows it: the palette after the first ticks and
// the noise columns in the band between the logo and the first question.
#include <gtest/gtest.h>

#include "apply/apply_main.h"
#include "tests/support/test_support.h"

namespace {

using apply::apply_main;

std::vector<int> reds(const vpc::Picture& p) {
  std::vector<int> out;
  for (int i = 1; i <= 127; ++i) out.push_back(p.palette[static_cast<size_t>(i)].r);
  return out;
}

TEST(ApplyBackdrop, ThePaletteCyclesAtTheTimersPace) {
  const HeadlessRun run =
      run_script(apply_main, "shot start.png\nwait 1\nshot t1.png\nwait 31\nshot t32.png\nclose\n");
  ASSERT_EQ(run.result.status, 0);
  ASSERT_EQ(run.shots.size(), 3u);

  // Before any tick: the start-up ramp from black to red.
  const vpc::Picture& start = run.shots.at("start.png");
  EXPECT_EQ(start.palette[3], (vpc::Rgb6{1, 0, 0}));
  EXPECT_EQ(start.palette[64], (vpc::Rgb6{31, 0, 0}));
  EXPECT_EQ(start.palette[200], (vpc::Rgb6{27, 40, 40}));

  std::vector<int> first = {62, 62, 63};
  for (int i = 4; i <= 127; ++i) first.push_back((i - 4) / 2);
  EXPECT_EQ(reds(run.shots.at("t1.png")), first);

  std::vector<int> thirty_second;
  for (int i = 1; i <= 127; ++i) thirty_second.push_back((i - 1) / 2);
  EXPECT_EQ(reds(run.shots.at("t32.png")), thirty_second);

  for (const auto& [name, p] : run.shots) {
    EXPECT_EQ(p.palette[0], (vpc::Rgb6{0, 0, 0})) << name;
    EXPECT_EQ(p.palette[255], (vpc::Rgb6{40, 63, 63})) << name;
  }
  EXPECT_EQ(run.result.tick_vector, vpc::Machine::kBiosIret) << "the hook is gone at the end";
}

TEST(ApplyBackdrop, ColumnsClimbFromTheirStartsAndRunsAreAlike) {
  std::vector<vpc::Picture> pictures;
  for (int run_number = 0; run_number < 2; ++run_number) {
    const HeadlessRun run = run_script(apply_main, "shot s.png\nclose\n");
    ASSERT_EQ(run.result.status, 0);
    pictures.push_back(run.shots.at("s.png"));
  }
  const vpc::Picture& p = pictures[0];
  ASSERT_EQ(p.width, 320);
  ASSERT_EQ(p.height, 400);
  // Rows 44..69 lie below the logo and above the first question.
  uint32_t seed = 0;
  const std::vector<uint8_t> noise = model_noise(seed);
  EXPECT_EQ(first_difference(p, noise, 44, 70), "");
  EXPECT_EQ(pictures[0], pictures[1]) << "a second run in the same process starts afresh";
}

}  // namespace
