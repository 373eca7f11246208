// apply's two screens as a whole, against a model built from their drawing rules: the
// noise backdrop, the logo, every text in its glyph rows and shadow, the empty field.
// On a mismatch both pictures are written as PNG files side by side.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apply/apply_main.h"
#include "apply/form_texts.h"
#include "assets/assets.h"
#include "host/pictures/picture_png.h"
#include "host/pictures/png.h"
#include "host/shared/picture.h"
#include "tests/support/apply_test_support.h"
#include "tests/support/glyph_ink.h"
#include "tests/support/kept_pictures.h"
#include "tests/support/test_support.h"

namespace {

using namespace apply;

constexpr int kWidth = 320;
constexpr int kHeight = 400;

// The screen as the rules say it must be, drawn in the same order.
class ScreenModel {
 public:
  ScreenModel() : pixels_(kWidth * kHeight, 0) {}

  void noise() { pixels_ = model_noise(seed_); }
  void logo() {
    for (int row = 0; row < 24; ++row)
      for (int column = 0; column < 212; ++column)
        if (const uint8_t v = assets::logo_image[row * 212 + column]; v != 0)
          set(20 + column, 20 + row, 128 + v / 2);
  }
  // Character by character: its shadow, then its glyph rows.
  void text(int x, int y, int colour, std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
      const int cx = x + 8 * static_cast<int>(i);
      for (const InkPixel& p : ink_pixels(s.substr(i, 1), cx + 4, y + 4)) set(p.x, p.y, 128);
      for (const InkPixel& p : ink_pixels(s.substr(i, 1), cx, y)) set(p.x, p.y, colour - 3 * p.row);
    }
  }
  void empty_field(int x, int y, int cells) {
    for (int a = 0; a < 8 * cells; ++a)
      for (int b = 0; b < 8; ++b) set(x + a, y + b, 180 - 5 * b);
  }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  void set(int x, int y, int colour) {
    ASSERT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << x << ", " << y;
    pixels_[static_cast<size_t>(y * kWidth + x)] = static_cast<uint8_t>(colour);
  }
  std::vector<uint8_t> pixels_;
  uint32_t seed_ = 0;  // the program's generator, as at every program start
};

// Compares a shot with the model; on a mismatch writes NAME-expected.png and
// NAME-actual.png (in the shot's palette) and names the first pixel that differs.
void expect_screen(const std::string& name, const vpc::Picture& actual, const ScreenModel& model) {
  ASSERT_EQ(actual.width, kWidth);
  ASSERT_EQ(actual.height, kHeight);
  const std::vector<uint8_t>& expected = model.pixels();
  const std::string difference = first_difference(actual, expected, 0, kHeight);
  if (difference.empty()) return;

  host::png::IndexedImage image = host::png::to_indexed_image(actual);
  const std::string actual_kept = keep_picture(name + "-actual.png", image);
  image.pixels = expected;
  const std::string expected_kept = keep_picture(name + "-expected.png", image);
  ADD_FAILURE() << name << ": first differing pixel " << difference << "; the actual picture is "
                << actual_kept << ", the expected is " << expected_kept;
}

// The form screen as it waits for the handle.
ScreenModel first_screen_model() {
  ScreenModel model;
  model.noise();
  model.logo();
  model.text(12, 5, 200, "Apply for...");
  model.text(40, 380, 200, kCreditLine);
  model.text(12, 70, 240, "Enter your handle:");
  model.empty_field(20, 82, 15);
  return model;
}

// The form with a long handle, whose stem is Zed_2_th, and yes at the confirmation. Built
// on first use: kShortAnswers lives in another file, whose globals may not be set up yet
// while this file's are.
const std::string& long_handle_answers() {
  static const std::string script =
      type_answers(with_handle(kShortAnswers, "Zed_2 the great")) + type_answers({"Y"});
  return script;
}

TEST(ApplyScreens, TheFormScreenAtTheFirstQuestion) {
  TempDir dir;
  const HeadlessRun run =
      run_script(apply_main, "wait 3\nshot first.png\nclose\n", headless_in(dir.path()));
  ASSERT_EQ(run.shots.count("first.png"), 1u);
  const vpc::Picture& shot = run.shots.at("first.png");

  const ScreenModel model = first_screen_model();
  expect_screen("apply-first", shot, model);

  // The static half of the palette: grey (10,10,10) at 128 up to (40,63,63) at 255.
  EXPECT_EQ(shot.palette[0], (vpc::Rgb6{0, 0, 0}));
  EXPECT_EQ(shot.palette[128], (vpc::Rgb6{10, 10, 10}));
  EXPECT_EQ(shot.palette[255], (vpc::Rgb6{40, 63, 63}));
}

TEST(ApplyScreens, TheClosingScreen) {
  TempDir dir;
  const std::string script =
      long_handle_answers() + "type y\nkey Enter\nwait 2\nshot closing.png\nkey q\n";
  const HeadlessRun run = run_script(apply_main, script, headless_in(dir.path()));
  EXPECT_EQ(run.output, "Info saved!\r\n");
  ASSERT_EQ(run.shots.count("closing.png"), 1u);

  ScreenModel model;
  model.noise();  // the form's backdrop, covered by the closing screen's
  model.noise();
  model.logo();
  const std::vector<std::pair<int, std::string>> lines = {
      {160, "Thanks... now you must send us"},
      {170, "the file \"Zed_2_th.APP\"."},
      {190, "If you live in argentina"},
      {200, "(or you are a rich man)"},
      {210, "then call to mlox and"},
      {220, "upload it."},
      {230, "Phone is: " + std::string(kHomeBoardNumber)},
      {250, "If you are poor and live "},
      {260, "outside then send it via "},
      {270, "email to " + std::string(kGroupEmail) + " "},
      {320, "     Press any key to quit..."},
  };
  for (const auto& [y, text] : lines) model.text(12, y, 240, text);
  expect_screen("apply-closing", run.shots.at("closing.png"), model);
}

TEST(ApplyScreens, TheSaveQuestionNamesTheStem) {
  TempDir dir;
  const HeadlessRun run = run_script(apply_main, long_handle_answers() + "shot save.png\nclose\n",
                                     headless_in(dir.path()));
  ASSERT_EQ(run.shots.count("save.png"), 1u);
  const vpc::Picture& shot = run.shots.at("save.png");
  // The question's glyphs and shadow, 35 characters from x = 12 to 292, over whatever the
  // backdrop holds; only pixels the text itself decides are compared.
  const std::string question = "Save the info? (Zed_2_th.APP) (Y/N)";
  ASSERT_EQ(question.size(), 35u);
  for (const InkPixel& p : ink_pixels(question, 12, 364))
    ASSERT_EQ(pixel(shot, p.x, p.y), 240 - 3 * p.row)
        << "character " << p.character << " (" << p.x << ")";
  for (int b = 0; b < 8; ++b)
    for (int a = 0; a < 8; ++a) ASSERT_EQ(pixel(shot, 300 + a, 364 + b), 180 - 5 * b);
}

TEST(ApplyScreens, TicksBetweenPortWritesSplitNoPaletteEntry) {
  // A tick after every port write of the start-up: the ramps must still come out whole,
  // and the picture the same as without ticks.
  TempDir dir;
  host::headless::HeadlessOptions options = headless_in(dir.path());
  options.tick_after_each_port_write = true;
  const HeadlessRun run = run_script(apply_main, "shot first.png\nclose\n", options);
  ASSERT_EQ(run.shots.count("first.png"), 1u);
  const vpc::Picture& shot = run.shots.at("first.png");
  EXPECT_GT(run.result.ticks, 100000u);
  for (int i = 128; i <= 255; ++i) {
    const int d = i - 128;
    const vpc::Rgb6 want{static_cast<uint8_t>(10 + 30 * d / 127),
                         static_cast<uint8_t>(10 + 53 * d / 127),
                         static_cast<uint8_t>(10 + 53 * d / 127)};
    ASSERT_EQ(shot.palette[static_cast<size_t>(i)], want) << "entry " << i;
  }
  EXPECT_EQ(shot.palette[0], (vpc::Rgb6{0, 0, 0}));

  const ScreenModel model = first_screen_model();
  expect_screen("apply-first-ticked", shot, model);
}

}  // namespace
