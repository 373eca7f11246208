/*
 * Records pictures to GIF files, decodes those files again and compares frames, colour tables and
 * delays with what went in. Several tests hand small made-up pictures to the recorder through
 * record(), which creates the file, adds each picture with its time, finishes and reads the result
 * back. A later one records real program runs and keeps its own list of the pictures, and the last
 * ones start the runner as a separate process. Times are virtual, in vpc::Time units, while a GIF
 * counts hundredths of a second, so part of the checking is about rounding.
 */
#include "host/headless/gif_recording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/headless/programs.h"
#include "host/shared/picture.h"
#include "tests/support/gif_reader.h"
#include "tests/support/headless_binary.h"
#include "tests/support/png_reader.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// One colour as 0xRRGGBB, its 6-bit parts widened to 8: (63, 0, 10) becomes 0xFF0028. Expected and
// decoded colours are compared in this form.
uint32_t packed(vpc::Rgb6 c) {
  return uint32_t{host::widen_component(c.r)} << 16 | uint32_t{host::widen_component(c.g)} << 8 |
         host::widen_component(c.b);
}

// The picture's colours as a viewer should show them, widened as in the PNG shots.
std::vector<uint32_t> colours_of(const vpc::Picture& picture) {
  std::vector<uint32_t> colours;
  for (const uint8_t index : picture.indices) colours.push_back(packed(picture.palette[index]));
  return colours;
}

// Takes the whole palette, with the entries no pixel uses, because a frame's colour table is
// compared entry by entry.
std::vector<uint32_t> table_of(const vpc::Picture& picture) {
  std::vector<uint32_t> table;
  for (const vpc::Rgb6 c : picture.palette) table.push_back(packed(c));
  return table;
}

// The indices run 0, 2, 4, 1, 3 and repeat, so neighbours in a row differ. The phase moves the red
// of every entry by that many steps modulo 64: two different phases below 64 give the same indices
// in wholly different colours.
vpc::Picture small_picture(int width, int height, uint8_t phase) {
  vpc::Picture p;
  p.width = width;
  p.height = height;
  for (int i = 0; i < width * height; ++i) p.indices.push_back(static_cast<uint8_t>(i * 7 % 5));
  for (size_t i = 0; i < 256; ++i)
    p.palette[i] = vpc::Rgb6{static_cast<uint8_t>((i + phase) % 64), static_cast<uint8_t>(i % 3),
                             static_cast<uint8_t>(63 - i % 64)};
  return p;
}

struct Shown {
  vpc::Picture picture;
  vpc::Time at;
};

// Records the pictures, ends at `end`, and reads the file back.
DecodedGif record(const fs::path& file, const std::vector<Shown>& shown, vpc::Time end) {
  std::string error;
  const auto recording = host::headless::GifRecording::create(file.string(), &error);
  EXPECT_TRUE(recording) << error;
  if (!recording) return {};
  for (const Shown& s : shown) recording->add(s.picture, s.at);
  EXPECT_TRUE(recording->finish(end, &error)) << error;
  const std::optional<DecodedGif> gif = decode_gif(file, &error);
  EXPECT_TRUE(gif) << error;
  return gif.value_or(DecodedGif{});
}

int delay_sum(const DecodedGif& gif) {
  int sum = 0;
  for (const DecodedGifFrame& f : gif.frames) sum += f.delay;
  return sum;
}

TEST(GifRecording, EachFrameShowsItsPictureInItsOwnColourTable) {
  TempDir dir;
  const vpc::Picture first = small_picture(5, 3, 0);
  const vpc::Picture cycled = small_picture(5, 3, 9);  // every colour moves on
  vpc::Picture one_pixel = cycled;
  // The pixel held 4, from 7 * 7 % 5, so this is a real change.
  one_pixel.indices[7] = 3;  // (2, 1)
  vpc::Picture same_colours = one_pixel;
  same_colours.palette[200] = same_colours.palette[3];
  same_colours.indices[7] = 200;  // another index of the colour shown there
  const DecodedGif gif = record(dir.path() / "r.gif",
                                {{first, 1 * vpc::kRefreshPeriod},
                                 {cycled, 2 * vpc::kRefreshPeriod},
                                 {one_pixel, 3 * vpc::kRefreshPeriod},
                                 {same_colours, 4 * vpc::kRefreshPeriod}},
                                5 * vpc::kRefreshPeriod);
  EXPECT_EQ(gif.width, 5);
  EXPECT_EQ(gif.height, 3);
  EXPECT_FALSE(gif.global_colour_table);
  EXPECT_EQ(gif.loop_count, 0) << "loops forever";
  const std::vector<const vpc::Picture*> pictures = {&first, &cycled, &one_pixel, &same_colours};
  ASSERT_EQ(gif.frames.size(), pictures.size());
  for (size_t i = 0; i < pictures.size(); ++i) {
    EXPECT_EQ(gif.frames[i].colour_table, table_of(*pictures[i])) << "frame " << i;
    EXPECT_EQ(gif.frames[i].screen, colours_of(*pictures[i])) << "frame " << i;
    // Disposal 1 leaves a frame standing when the next is drawn. Frames that cover just the
    // changed rectangle depend on it, since the rest of the screen comes from the frames before.
    EXPECT_EQ(gif.frames[i].disposal, 1) << "frame " << i << " is left in place";
  }
  // Only what changes is written: the whole screen, then one pixel, then one pixel again.
  EXPECT_EQ(gif.frames[1].width * gif.frames[1].height, 15);
  EXPECT_EQ(std::vector<int>(
                {gif.frames[2].left, gif.frames[2].top, gif.frames[2].width, gif.frames[2].height}),
            std::vector<int>({2, 1, 1, 1}));
  // The index goes from 3 to 200 and the colour shown stays the same; the frame must still be
  // there, one pixel large, with its own table.
  EXPECT_EQ(gif.frames[3].width * gif.frames[3].height, 1);
}

TEST(GifRecording, DelaysCarryTheirRoundingSoTheTotalIsTheRunsTime) {
  struct Case {
    const char* what;
    std::vector<vpc::Time> at;  // when each picture appears
    vpc::Time end;
    std::vector<int> delays;
  };
  const vpc::Time r = vpc::kRefreshPeriod, s = vpc::kUnitsPerSecond;
  // A delay is the difference between two rounded running totals, and the first frame's also
  // covers the time before its picture appeared. For the refreshes the totals 3, 4, 6, 7, 9 give
  // 3, 1, 2, 1, 2. Ticks fall at 5.49, 10.99 and 16.48 hundredths, totals 5, 11, 16, so 5, 6, 5.
  // In the long hold 70000 - 3 = 69997 is split into 65535 + 4462.
  const std::vector<Case> cases = {
      // At 1.43, 2.86, 4.29, 5.71, 7.14 hundredths, the end at 8.57: rounded totals 1, 3,
      // 4, 6, 7, 9, counted from the start of the run.
      {"refreshes", {r, 2 * r, 3 * r, 4 * r, 5 * r}, 6 * r, {3, 1, 2, 1, 2}},
      {"ticks", {r, vpc::kTickPeriod, 2 * vpc::kTickPeriod}, 3 * vpc::kTickPeriod, {5, 6, 5}},
      // A GIF frame holds 655.35 s at most: a longer one is written again for the rest.
      {"a long hold", {r, 2 * r}, 700 * s, {3, 65535, 4462}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::vector<Shown> shown;
    for (size_t i = 0; i < c.at.size(); ++i)
      shown.push_back({small_picture(3, 2, static_cast<uint8_t>(i)), c.at[i]});
    const DecodedGif gif = record(dir.path() / "d.gif", shown, c.end);
    std::vector<int> delays;
    for (const DecodedGifFrame& f : gif.frames) delays.push_back(f.delay);
    EXPECT_EQ(delays, c.delays) << c.what;
    EXPECT_EQ(delay_sum(gif), static_cast<int>(host::headless::to_hundredths(c.end))) << c.what;
    EXPECT_EQ(gif.frames.back().screen, colours_of(shown.back().picture)) << c.what;
  }
}

TEST(GifRecording, APictureOfAnotherSizeIsCutOrPadded) {
  TempDir dir;
  const vpc::Picture wide = small_picture(4, 2, 0);
  const vpc::Picture tall = small_picture(2, 3, 5);
  // The first picture fixes the screen at 4x2. Of the 2x3 one, the third row is cut, and columns 2
  // and 3 are filled with its own palette entry 0.
  const DecodedGif gif = record(dir.path() / "s.gif", {{wide, 0}, {tall, 1}}, 2);
  ASSERT_EQ(gif.frames.size(), 2u);
  EXPECT_EQ(gif.width, 4);
  EXPECT_EQ(gif.height, 2);
  const uint32_t pad = packed(tall.palette[0]);
  const std::vector<uint32_t> c = colours_of(tall);
  EXPECT_EQ(gif.frames[1].screen,
            (std::vector<uint32_t>{c[0], c[1], pad, pad, c[2], c[3], pad, pad}));
}

TEST(GifRecording, FailsClearlyWithoutAFileOrAPicture) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(
      host::headless::GifRecording::create((dir.path() / "no" / "r.gif").string(), &error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;

  const fs::path file = dir.path() / "empty.gif";
  auto recording = host::headless::GifRecording::create(file.string(), &error);
  ASSERT_TRUE(recording) << error;
  // Creating the recording succeeds; the lack of a picture shows at finish, which must fail and
  // leave no file behind.
  EXPECT_FALSE(recording->finish(100, &error));
  EXPECT_NE(error.find("no picture"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(file)) << "no GIF without a frame";
}

// A program's run recorded as the runner records it: every distinct refreshed picture is a
// frame, and the delays add up to the run's virtual time.
TEST(GifRecording, RecordsEveryDistinctPictureOfARun) {
  struct Case {
    const char* program;
    const char* script;
  };
  const std::vector<Case> cases = {
      {"info", "wait 3\nkey Right\nwait 36\nkey Left\nwait 36\nkey Esc\n"},  // two page-turns
      {"apply", "wait 3\ntype Zed\nwait 10\nclose\n"},  // palette cycling and typing
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<Shown> frames;
    const fs::path file = dir.path() / "run.gif";
    std::string error;
    auto recording = host::headless::GifRecording::create(file.string(), &error);
    ASSERT_TRUE(recording) << error;
    host::headless::HeadlessOptions options = headless_in(dir.path());
    // The callback hands the same pictures and times to the recorder and to the list, so the list
    // is exactly what the file must contain.
    options.on_frame = [&](const vpc::Picture& picture, vpc::Time at) {
      frames.push_back({picture, at});
      recording->add(picture, at);
    };
    const HeadlessRun run =
        run_script(host::headless::find_program(c.program)->entry, c.script, options);
    ASSERT_EQ(run.result.status, 0) << c.program;
    ASSERT_TRUE(recording->finish(run.result.end_time, &error)) << error;

    const std::optional<DecodedGif> gif = decode_gif(file, &error);
    ASSERT_TRUE(gif) << error;
    ASSERT_GT(frames.size(), 15u) << c.program;
    ASSERT_EQ(gif->frames.size(), frames.size()) << c.program;
    for (size_t i = 0; i < frames.size(); ++i) {
      ASSERT_EQ(gif->frames[i].colour_table, table_of(frames[i].picture)) << c.program << " " << i;
      ASSERT_EQ(gif->frames[i].screen, colours_of(frames[i].picture)) << c.program << " " << i;
      // The first frame is compared with an empty picture, the others with the one before, so a
      // repeated picture handed to the callback fails.
      EXPECT_NE(frames[i].picture, i > 0 ? frames[i - 1].picture : vpc::Picture{});
    }
    // Within one hundredth of the run's virtual time.
    const double run_hundredths =
        100.0 * double(run.result.end_time) / double(vpc::kUnitsPerSecond);
    // Rounding is done on the running total, so the error does not grow with the number of frames:
    // it stays within half a hundredth.
    EXPECT_NEAR(delay_sum(*gif), run_hundredths, 0.5) << c.program;
  }
}

TEST(HeadlessBinary, RecordsTheFramesItSavesAsAGif) {
  TempDir dir;
  std::ofstream(dir.path() / "s.txt") << "wait 2\nkey Right\nwait 34\nkey Esc\n";
  const fs::path frames = dir.path() / "frames";
  const fs::path gif_file = dir.path() / "turn.gif";
  // Both outputs come from one run, so PNG number i and GIF frame i must show the same picture.
  const BinaryRun run = run_headless_binary({"info", "--script", (dir.path() / "s.txt").string(),
                                             "--dir", dir.path().string(), "--frames",
                                             frames.string(), "--record", gif_file.string()});
  ASSERT_EQ(run.status, 0) << run.output;
  std::string error;
  const std::optional<DecodedGif> gif = decode_gif(gif_file, &error);
  ASSERT_TRUE(gif) << error;
  std::vector<fs::path> pngs;
  for (const auto& entry : fs::directory_iterator(frames)) pngs.push_back(entry.path());
  // The frame numbers in the names are padded with zeros, so name order is the order in time that
  // the GIF's frames follow.
  std::sort(pngs.begin(), pngs.end());
  ASSERT_EQ(gif->frames.size(), pngs.size());
  EXPECT_GT(pngs.size(), 30u) << "the page-turn's frames";
  for (size_t i = 0; i < pngs.size(); ++i) {
    const std::optional<DecodedPng> png = decode_png(read_file_bytes(pngs[i]), &error);
    ASSERT_TRUE(png) << error;
    std::vector<uint32_t> table;
    for (const host::png::Rgb8 c : png->palette)
      table.push_back(uint32_t{c.r} << 16 | c.g << 8 | c.b);
    std::vector<uint32_t> colours;
    for (const uint8_t index : png->pixels) colours.push_back(table[index]);
    ASSERT_EQ(gif->frames[i].colour_table, table) << pngs[i];
    ASSERT_EQ(gif->frames[i].screen, colours) << pngs[i];
  }
}

TEST(HeadlessBinary, RefusesARecordingItCannotMake) {
  TempDir dir;
  const struct {
    std::string file;
    const char* says;
  } cases[] = {
      {(dir.path() / "r.png").string(), "ending in .gif"},
      {(dir.path() / "missing" / "r.gif").string(), "No such file"},
  };
  // Both names are turned down with status 2: the first for its ending, the second because its
  // folder does not exist.
  for (const auto& c : cases) {
    const BinaryRun run = run_headless_binary({"info", "--record", c.file});
    EXPECT_EQ(run.status, 2) << c.file;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
}

}  // namespace
