// The text the programs report drawing, checked against their pictures: each run drawn
// again with the ROM font must land on the glyphs the picture shows, and no glyph of the
// picture may lack its run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "apply/apply_main.h"
#include "info/info_main.h"
#include "info/pages.h"
#include "tests/support/apply_test_support.h"
#include "tests/support/glyph_ink.h"
#include "tests/support/headless_binary.h"
#include "tests/support/test_support.h"

namespace {

using Shots = std::map<std::string, std::vector<vpc::TextRun>>;

struct TextRun {
  HeadlessRun run;
  Shots text;
};

TextRun run_with_text(void (*program)(), const std::string& script, bool blank_font = false) {
  TempDir dir;
  host::headless::HeadlessOptions options = headless_in(dir.path());
  options.blank_font = blank_font;
  Shots text;
  options.on_shot_text = [&](const std::string& path, std::span<const vpc::TextRun> runs) {
    text[path].assign(runs.begin(), runs.end());
  };
  HeadlessRun run = run_script(program, script, options);
  return TextRun{std::move(run), std::move(text)};
}

using Pixels = std::set<std::pair<int, int>>;

// Where the runs' glyphs lie, drawn again from the font asset, with their shadows when
// `with_shadows`; fails the test where the picture does not hold a run's row colour.
Pixels drawn_again(const std::vector<vpc::TextRun>& runs, const vpc::Picture& picture,
                   bool with_shadows, const std::string& shot) {
  Pixels pixels;
  for (const vpc::TextRun& run : runs) {
    for (const InkPixel& p : ink_pixels(run.text, run.x, run.y)) {
      const auto colour = static_cast<uint8_t>(run.colour - run.step * p.row);
      EXPECT_EQ(pixel(picture, p.x, p.y), colour)
          << shot << ": \"" << run.text << "\" at (" << p.x << ", " << p.y << ")";
      pixels.insert({p.x, p.y});
      if (with_shadows && (run.flags & vpc::kTextRunShadowed) != 0)
        pixels.insert({p.x + 4, p.y + 4});
    }
  }
  return pixels;
}

Pixels differing(const vpc::Picture& a, const vpc::Picture& b) {
  Pixels pixels;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (pixel(a, x, y) != pixel(b, x, y)) pixels.insert({x, y});
  return pixels;
}

// apply's text is all the screen has besides noise, logo and empty cells: the same run
// with a blank font shows the picture without it, and the pixels that differ must be
// exactly the runs' glyphs and shadows.
TEST(ScreenText, ApplysRunsCoverExactlyTheGlyphsOfItsScreens) {
  const std::string script =
      "wait 3\nshot first.png\n"
      "type Zondax\nkey Backspace\nwait 2\nshot typed.png\n"
      "key Enter\nwait 2\nshot second.png\n"
      "type Zed\nkey Enter\n" +
      type_answers(Answers(kShortAnswers.begin() + 2, kShortAnswers.end())) +
      "wait 2\nshot confirm.png\n"
      "type y\nkey Enter\nwait 2\nshot save.png\n"
      "type y\nkey Enter\nwait 2\nshot closing.png\nkey q\n";
  const TextRun with_text = run_with_text(apply::apply_main, script);
  const TextRun blank = run_with_text(apply::apply_main, script, true);
  ASSERT_EQ(with_text.run.output, "Info saved!\r\n");
  for (const char* shot :
       {"first.png", "typed.png", "second.png", "confirm.png", "save.png", "closing.png"}) {
    SCOPED_TRACE(shot);
    ASSERT_EQ(with_text.run.shots.count(shot), 1u);
    const vpc::Picture& picture = with_text.run.shots.at(shot);
    const std::vector<vpc::TextRun>& runs = with_text.text.at(shot);
    EXPECT_FALSE(runs.empty());
    const Pixels expected = drawn_again(runs, picture, true, shot);
    EXPECT_TRUE(differing(picture, blank.run.shots.at(shot)) == expected);
  }
  // The character taken back is gone with its glyph.
  std::string field;
  for (const vpc::TextRun& run : with_text.text.at("typed.png"))
    if (run.y == 82) field += run.text;
  EXPECT_EQ(field, "Zonda");
}

// info composes its pages off screen and turns between them: each page's runs are its
// lines, once it is shown and not before, and the page left behind has none.
TEST(ScreenText, InfosRunsAreThePageShownAndLandOnItsGlyphs) {
  std::string script = "wait 3\nshot 1.png\n";
  for (int page = 2; page <= info::kPageCount; ++page)
    script += "key Right\nwait 40\nshot " + std::to_string(page) + ".png\n";
  script += "key Left\nwait 40\nshot back.png\nkey Right\nwait 8\nshot turning.png\n";
  script += "key Esc\n";
  const TextRun with_text = run_with_text(info::info_main, script);
  std::vector<std::pair<std::string, int>> shots;
  for (int page = 1; page <= info::kPageCount; ++page)
    shots.emplace_back(std::to_string(page) + ".png", page);
  shots.emplace_back("back.png", info::kPageCount - 1);
  for (const auto& [shot, page] : shots) {
    SCOPED_TRACE(shot);
    ASSERT_EQ(with_text.text.count(shot), 1u);
    const std::vector<vpc::TextRun>& runs = with_text.text.at(shot);
    drawn_again(runs, with_text.run.shots.at(shot), false, shot);
    const info::PageLayout layout = info::page_layout(static_cast<uint8_t>(page));
    std::vector<std::tuple<int, int, std::string, bool>> lines, reported;
    for (uint8_t i = 0; i < layout.count; ++i) {
      const info::PageLine& line = layout.lines[i];
      lines.emplace_back(line.x, line.y, std::string(line.text.view()), line.style.title);
    }
    for (const vpc::TextRun& run : runs)
      reported.emplace_back(run.x, run.y, run.text, (run.flags & vpc::kTextRunTitle) != 0);
    EXPECT_EQ(reported, lines);
  }
  // Halfway into a turn the screen shows a squeezed page, and no text as drawn.
  EXPECT_TRUE(with_text.text.at("turning.png").empty());
}

}  // namespace

namespace {

TEST(ScreenText, TheRunnersTextFileHoldsABlockPerShot) {
  TempDir dir;
  const std::filesystem::path fixtures =
      std::filesystem::path(VORKELAN_SOURCE_DIR) / "tests" / "fixtures" / "screen_text";
  const BinaryRun run = run_headless_binary(
      {"apply", "--script", (fixtures / "apply.script").string(), "--text", "text.txt"},
      dir.path());
  EXPECT_EQ(run.status, 0) << run.output;
  std::ifstream expected(fixtures / "apply.txt", std::ios::binary);
  const std::string expected_text{std::istreambuf_iterator<char>(expected), {}};
  EXPECT_EQ(dir.read("text.txt"), expected_text);
}

}  // namespace
