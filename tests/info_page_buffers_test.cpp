// The viewer's canvas: clearing, the checkered noise backdrop with its exact draws,
// storing, and presenting with the logo.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "assets/assets.h"
#include "common/pc.h"
#include "common/program_start.h"
#include "common/random.h"
#include "info/page_buffers.h"
#include "tests/support/info_test_support.h"
#include "tests/support/test_support.h"

namespace {

using namespace info;
using namespace vk;

// What fill_backdrop must make of `canvas`: each 0, in row order, takes its shade plus
// the next number of the generator from state 0. Returns the generator's state after.
uint32_t expected_backdrop(std::vector<uint8_t>& canvas) {
  // This overwrites the generator state that fill_backdrop also uses, so a caller must save the
  // state left by the fill before calling here.
  rand_seed = 0;
  // random_below runs only for a zero pixel, so a drawn pixel uses up no number and the next zero
  // pixel takes the one it would have had.
  for (uint32_t i = 0; i < kPageBytes; ++i)
    if (canvas[i] == 0)
      canvas[i] = static_cast<uint8_t>(checker_base(i % 320, i / 320) + random_below(10));
  return rand_seed;
}

TEST(InfoPageBuffers, AnEmptyCanvasGetsTheCheckerboardAfter64000Draws) {
  with_buffers([] {
    // Starting from a nonzero value means clear_work has to write every byte itself for the check
    // to pass.
    std::fill_n(work_buffer, kPageBytes, uint8_t{99});
    clear_work();
    ASSERT_EQ(copy_of(work_buffer), std::vector<uint8_t>(kPageBytes, 0));
    fill_backdrop();
    const uint32_t state_after_fill = rand_seed;

    std::vector<uint8_t> expected(kPageBytes, 0);
    // The state is compared as well as the canvas: an extra draw after the last pixel would leave
    // the picture right and the state wrong.
    EXPECT_EQ(expected_backdrop(expected), state_after_fill) << "exactly 64000 draws";
    EXPECT_EQ(copy_of(work_buffer), expected);
    for (uint32_t i = 0; i < kPageBytes; ++i) {
      const uint8_t base = checker_base(i % 320, i / 320);
      ASSERT_GE(work_buffer[i], base) << "byte " << i;
      ASSERT_LE(work_buffer[i], base + 9) << "byte " << i;
    }
    // A step of 32 columns or of 20 rows reaches the other shade. With 0 to 9 added, these cells
    // hold 25 to 34 or 45 to 54.
    EXPECT_EQ(checker_base(0, 0), 25);
    EXPECT_EQ(checker_base(32, 0), 45);
    EXPECT_EQ(checker_base(0, 20), 45);
  });
}

TEST(InfoPageBuffers, DrawnPixelsKeepTheirValueAndDrawNoNumber) {
  with_buffers([] {
    clear_work();
    // i % 250 + 1 runs from 1 to 250 and is never 0, so these pixels count as drawn. 320 is no
    // multiple of 7, so the drawn columns shift from row to row.
    for (uint32_t i = 0; i < kPageBytes; i += 7) work_buffer[i] = static_cast<uint8_t>(i % 250 + 1);
    std::fill_n(work_buffer + 100 * 320, 320, uint8_t{255});  // one whole row drawn
    std::vector<uint8_t> expected = copy_of(work_buffer);
    rand_seed = 0;
    fill_backdrop();
    const uint32_t state_after_fill = rand_seed;
    EXPECT_EQ(expected_backdrop(expected), state_after_fill) << "one draw per empty pixel";
    EXPECT_EQ(copy_of(work_buffer), expected);
  });
}

TEST(InfoPageBuffers, StorePageCopiesTheCanvasUnchanged) {
  with_buffers([] {
    // As 13 is odd, any 256 neighbouring bytes take all 256 values, 0 included, so a copy that
    // skipped zeros would show.
    for (uint32_t i = 0; i < kPageBytes; ++i) work_buffer[i] = static_cast<uint8_t>(i * 13 + 5);
    const std::vector<uint8_t> canvas = copy_of(work_buffer);
    store_page(page_from);
    store_page(page_to);
    EXPECT_EQ(copy_of(page_from), canvas);
    EXPECT_EQ(copy_of(page_to), canvas);
    EXPECT_EQ(copy_of(work_buffer), canvas);
  });
}

TEST(InfoPageBuffers, PresentLaysTheLogoOverTheCanvasAndShowsIt) {
  TestPc pc;
  std::vector<uint8_t> canvas, presented;
  pc.run([&] {
    start_as_the_viewer();
    // The canvas holds 1 to 199 and no 0, so a logo zero copied by mistake would differ from the
    // canvas pixel expected there.
    for (uint32_t i = 0; i < kPageBytes; ++i) work_buffer[i] = static_cast<uint8_t>(i % 199 + 1);
    canvas = copy_of(work_buffer);
    present_work();
    presented = copy_of(work_buffer);
  });
  size_t logo_pixels = 0, see_through = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const size_t i = static_cast<size_t>(y * 320 + x);
      uint8_t expected = canvas[i];
      if (x >= 50 && x <= 261 && y >= 5 && y <= 28) {
        const uint8_t logo = assets::logo_image[(y - 5) * 212 + (x - 50)];
        if (logo != 0) expected = logo;
        (logo != 0 ? logo_pixels : see_through) += 1;
      }
      ASSERT_EQ(presented[i], expected) << "canvas at (" << x << ", " << y << ")";
    }
  // Guards the loop above: with a logo all opaque or all zero, it would pass without trying both
  // cases.
  EXPECT_GT(logo_pixels, 1000u);
  EXPECT_GT(see_through, 100u) << "the canvas shows through the logo's zero pixels";
  const vpc::Picture screen = pc.picture();
  ASSERT_EQ(screen.width, 320);
  ASSERT_EQ(screen.height, 200);
  EXPECT_EQ(screen.indices, presented) << "the screen shows the canvas as it now is";
}

TEST(InfoPageBuffers, TheFourBlocksAreObtainedAndGivenBack) {
  TestPc pc;
  pc.run([&] {
    begin_program();
    obtain_page_buffers();
    EXPECT_EQ(pc.machine->memory().blocks_in_use(), 4u);
    const uint8_t* blocks[] = {work_buffer, page_from, page_to, logo_copy};
    // Only the distances between neighbouring blocks are measured, so this also needs the four to
    // lie in memory in the order listed.
    for (int i = 0; i < 3; ++i)
      EXPECT_GE(blocks[i + 1] - blocks[i], 64000) << "block " << i << " is a whole page";
    release_page_buffers();
    EXPECT_EQ(pc.machine->memory().blocks_in_use(), 0u);
  });
}

}  // namespace
