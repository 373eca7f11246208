#include "host/shared/motion_hold.h"

#include <gtest/gtest.h>

namespace {

vpc::Picture picture(int width, uint8_t red) {
  vpc::Picture p;
  p.width = width;
  p.height = 2;
  p.indices.assign(static_cast<size_t>(width) * 2, 1);
  p.palette[1] = vpc::Rgb6{red, 0, 0};
  return p;
}

// Held, a palette that moves by itself stands, new indices come with the palette shown,
// a new mode brings its own, and let go the true palette is shown at once.
TEST(MotionHold, HoldsThePaletteUntilANewModeOrTheLetGo) {
  host::MotionHold hold;
  const vpc::Picture first = picture(4, 10);
  ASSERT_EQ(hold.next(first, 1, true), &first) << "the first picture as it is";
  EXPECT_EQ(hold.next(picture(4, 20), 1, true), nullptr) << "only the palette moved";

  vpc::Picture typed = picture(4, 30);
  typed.indices[0] = 2;
  const vpc::Picture* shown = hold.next(typed, 2, true);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->indices, typed.indices);
  EXPECT_EQ(shown->palette[1], (vpc::Rgb6{10, 0, 0})) << "with the palette last shown";

  const vpc::Picture text_mode = picture(8, 40);
  EXPECT_EQ(hold.next(text_mode, 3, true), &text_mode) << "a new mode, its own palette";

  const vpc::Picture cycled = picture(8, 50);
  EXPECT_EQ(hold.next(cycled, 3, true), nullptr);
  EXPECT_EQ(hold.next(cycled, 3, false), &cycled) << "let go: the true picture";
  EXPECT_EQ(hold.next(cycled, 3, false), nullptr) << "and then nothing new";
}

}  // namespace
