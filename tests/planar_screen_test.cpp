/*
 * Runs drawing code on an emulated PC, then checks what it left in video memory, the sequencer's
 * map mask and the rendered picture. Each program calls enter_planar_mode before it plots or
 * fills, and the checks start once run has returned. The noise tests share first_backdrop, which
 * builds a new machine on each call and runs begin_program first.
 */
#include "apply/planar_screen.h"

#include <gtest/gtest.h>

#include "common/pc.h"
#include "common/program_start.h"
#include "common/random.h"
#include "tests/support/test_support.h"

namespace {

using namespace apply;
using namespace vk;

TEST(PlotPlanar, WritesOneByteOfOnePlane) {
  struct Case {
    uint16_t x, y;
    unsigned plane;
    uint16_t address;
  };
  // Neighbouring pixels lie in different planes, so the plane is x mod 4 and the address y * 80 +
  // x / 4: (6, 1) gives plane 2 and 80 + 1 = 81.
  const std::vector<Case> cases = {
      {0, 0, 0, 0}, {3, 0, 3, 0}, {4, 0, 0, 1}, {319, 399, 3, 399 * 80 + 79}, {6, 1, 2, 81},
  };
  for (const Case& c : cases) {
    TestPc pc;
    pc.run([&] {
      enter_planar_mode();
      plot_planar(c.x, c.y, 200);
    });
    const vpc::VgaMemory& memory = pc.machine->vga().memory();
    for (unsigned plane = 0; plane < 4; ++plane)
      EXPECT_EQ(memory.plane_byte(plane, c.address), plane == c.plane ? 200 : 0)
          << "(" << c.x << ", " << c.y << ") plane " << plane;
    EXPECT_EQ(pc.machine->vga().sequencer().map_mask(), 1u << c.plane);
    EXPECT_EQ(pixel(pc.picture(), c.x, c.y), 200);
  }
}

TEST(EnterPlanarMode, ClearsAllFourPlanes) {
  TestPc pc;
  pc.run([] {
    set_video_mode(0x13);
    // The stride is odd, so in mode 13h, where the low two address bits choose the plane, offsets
    // 0, 7, 14 and 21 dirty planes 0, 3, 2 and 1.
    for (uint16_t a = 0; a < 64000; a = static_cast<uint16_t>(a + 7)) write8(0xA000, a, 5);
    enter_planar_mode();
  });
  const vpc::VgaMemory& memory = pc.machine->vga().memory();
  for (unsigned plane = 0; plane < 4; ++plane)
    for (uint32_t a = 0; a < 65536; ++a)
      ASSERT_EQ(memory.plane_byte(plane, static_cast<uint16_t>(a)), 0) << plane << ":" << a;
  EXPECT_EQ(pc.machine->vga().sequencer().map_mask(), 0x0F);
  const vpc::Picture picture = pc.picture();
  EXPECT_EQ(picture.width, 320);
  EXPECT_EQ(picture.height, 400);
}

// The first backdrop of a fresh program.
vpc::Picture first_backdrop() {
  TestPc pc;
  pc.run([] {
    begin_program();
    enter_planar_mode();
    fill_noise();
  });
  return pc.picture();
}

TEST(FillNoise, ClimbsEachColumnFromItsRandomStart) {
  const vpc::Picture p = first_backdrop();

  // The first columns of a run's first backdrop, as (step, start).
  const std::vector<std::pair<int, int>> first = {{1, 3}, {7, 21}, {2, 84}, {3, 18}};
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(pixel(p, x, 0), first[x].second) << x;
    EXPECT_EQ(pixel(p, x, 1), first[x].second + first[x].first) << x;
  }
  for (int y = 0; y <= 124; ++y) ASSERT_EQ(pixel(p, 0, y), 3 + y);
  EXPECT_EQ(pixel(p, 0, 125), 1);
  EXPECT_EQ(pixel(p, 0, 126), 2);

  // Every column: the step and start drawn in order, then +step, back to 1 past 127.
  uint32_t seed = 0;
  const std::vector<uint8_t> noise = model_noise(seed);
  EXPECT_EQ(first_difference(p, noise, 0, 400), "");
  int first_zero_start = 0;
  while (pixel(p, first_zero_start, 0) != 0) ++first_zero_start;
  EXPECT_EQ(first_zero_start, 19);
  // Two draws, step and start, for each of the 320 columns.
  EXPECT_EQ(rand_seed, seed) << "exactly 640 draws";
}

TEST(FillNoise, RestartsAtOneNotAtTheRemainder) {
  // A column of step 7 from 119 reads 119, 126, 1.
  const vpc::Picture p = first_backdrop();
  // Without this flag the loop would also pass if no column held 119 followed by 126.
  bool seen = false;
  for (int x = 0; x < 320; ++x)
    for (int y = 0; y + 2 < 400; ++y)
      if (pixel(p, x, y) == 119 && pixel(p, x, y + 1) == 126) {
        // 126 + 7 is 133, which is past 127.
        EXPECT_EQ(pixel(p, x, y + 2), 1) << "(" << x << ", " << y << ")";
        seen = true;
      }
  EXPECT_TRUE(seen);
}

}  // namespace
