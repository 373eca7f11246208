/*
 * Checks the headless runner from the script text to the finished files. The first tests parse
 * scripts and unroll them into simple steps; the next run small programs in this process through
 * run_script, which feeds them the script's keys in virtual time; the others start the runner's
 * binary and look at its status, messages and output files. The programs run in this process take
 * no arguments, so they share keys_to_echo or static variables with their test, and the key count
 * has to be set before the run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "common/pc.h"
#include "host/headless/script_cursor.h"
#include "host/headless/script_file.h"
#include "host/pictures/png.h"
#include "tests/support/headless_binary.h"
#include "tests/support/png_reader.h"
#include "tests/support/test_support.h"

namespace {

using namespace vk;

TEST(Script, ABadLineIsReportedWithItsNumber) {
  using namespace std::string_literals;
  struct Case {
    std::string script;
    int line;
  };
  const std::vector<Case> cases = {
      {"wait x\n", 1},
      {"# fine\n\nkey Foo\n", 3},
      {"wait 1\nshot a.txt\n", 2},
      {"jump 3\n", 1},
      {"down\n", 1},
      {"wait -1\n", 1},
      {"close now\n", 1},
      {"key ctrl+\n", 1},
      {"type\n", 1},
      {"wait 65537\n", 1},                  // past the longest wait
      {"wait 4294967296\n", 1},             // past 32 bits
      {"wait 1\nshot a\0.png\n"s, 2},       // a NUL would cut the name short
      {"# a comment\0 too\nwait 1\n"s, 1},  // in any line
      {"wait 1\n\xEF\xBB\xBFwait 1\n", 2},  // a byte-order mark only at the start
  };
  for (const Case& c : cases) {
    host::headless::ScriptError error;
    EXPECT_FALSE(host::headless::parse_script(c.script, &error)) << c.script;
    EXPECT_EQ(error.line, c.line) << c.script;
  }
}

TEST(Script, AcceptsALeadingByteOrderMarkAndTheLongestWait) {
  host::headless::ScriptError error;
  // The mark is skipped, the carriage return before the newline is dropped, and 65536 is the
  // largest wait taken; 65537 is refused in the test above.
  const auto script = host::headless::parse_script("\xEF\xBB\xBFwait 65536\r\nclose\n", &error);
  ASSERT_TRUE(script) << error.message;
  ASSERT_EQ(script->size(), 2u);
  EXPECT_EQ((*script)[0].ticks, host::headless::kMaxWaitTicks);
  EXPECT_EQ((*script)[1].kind, host::headless::ScriptStep::Kind::kClose);
}

TEST(Script, AnErrorQuotesALongLineCutShort) {
  host::headless::ScriptError error;
  EXPECT_FALSE(host::headless::parse_script("key " + std::string(100000, 'x') + "\n", &error));
  EXPECT_LT(error.message.size(), 100u) << error.message.substr(0, 200);
}

// The simple steps a script's cursor gives, in order.
std::vector<host::headless::ScriptStep> simple_steps(
    const std::vector<host::headless::ScriptStep>& script) {
  std::vector<host::headless::ScriptStep> steps;
  for (host::headless::ScriptCursor cursor(script); !cursor.done();) steps.push_back(cursor.next());
  return steps;
}

TEST(Script, KeyAndTypeExpandIntoTaps) {
  host::headless::ScriptError error;
  const auto script = host::headless::parse_script("key Enter\ntype aB \n", &error);
  ASSERT_TRUE(script);
  EXPECT_EQ(script->size(), 2u) << "one step a line, however long";
  const std::vector<host::headless::ScriptStep> steps = simple_steps(*script);
  using K = host::headless::ScriptStep::Kind;
  std::vector<K> kinds;
  for (const host::headless::ScriptStep& s : steps) kinds.push_back(s.kind);
  std::vector<K> tap = {K::kDown, K::kWait, K::kUp};
  std::vector<K> expected;
  // The blank at the end of the type line is typed too, so there are four taps of three steps:
  // Enter at 0 to 2, a at 3 to 5, B at 6 to 8, the blank at 9 to 11.
  for (int i = 0; i < 4; ++i) expected.insert(expected.end(), tap.begin(), tap.end());
  EXPECT_EQ(kinds, expected) << "Enter, then a, B and the blank";
  EXPECT_EQ(steps[1].ticks, 2u);
  EXPECT_EQ(steps[3].key.key->make_code, 0x1E);
  EXPECT_EQ(steps[5].key.key->make_code, 0x1E) << "the release of the key pressed";
  EXPECT_FALSE(steps[3].key.shift);
  EXPECT_TRUE(steps[6].key.shift);
  EXPECT_EQ(steps[9].key.key->make_code, 0x39);
  EXPECT_EQ(steps[9].line, 2);
}

// A program that echoes the character codes of the next `count` keys to standard output.
int keys_to_echo;
void echo_keys() {
  // Ends after keys_to_echo keys, so a count above what the script types leaves the program
  // waiting for a key, and a count below it leaves script steps over.
  for (int i = 0; i < keys_to_echo; ++i) {
    const uint8_t c = read_key();
    dos_write(kStandardOutput, std::span<const uint8_t>(&c, 1));
  }
}

TEST(HeadlessRunner, KeysReachTheBiosQueueAsThePcCodesThem) {
  keys_to_echo = 11;
  const HeadlessRun run = run_script(
      echo_keys,
      "type aZ\nkey ctrl+a\nkey ctrl+z\nkey ctrl+Backspace\nkey Backspace\nkey Enter\nkey Esc\n"
      "key Tab\nkey Left\nkey \xC3\xB1\n");
  EXPECT_EQ(run.result.status, 0);
  // The explicit length of 11 is needed because Left gives character code 0, which would otherwise
  // end the string. The last key, written as UTF-8 in the script, arrives as its one-byte code
  // 0xA4 from the PC's character set.
  EXPECT_EQ(run.output, std::string("aZ\x01\x1A\x7F\x08\x0D\x1B\x09\x00\xA4", 11));
}

TEST(HeadlessRunner, AHeldKeyRepeatsAfterHalfASecondAtTenASecond) {
  // Held for 20 ticks (1.099 s): the press, then repeats at 0.5, 0.6, ... 1.0 s.
  keys_to_echo = 7;
  // The repeats at 0.5 to 1.0 s are six, which with the press makes seven. The next would be due
  // at 1.1 s, just after the release at 1.099 s.
  const HeadlessRun run = run_script(echo_keys, "down q\nwait 20\nup q\n");
  EXPECT_EQ(run.output, "qqqqqqq");
  EXPECT_EQ(run.result.status, 0);
}

TEST(HeadlessRunner, PortSixtyHoldsTheLastScanCodeUntilTheNext) {
  static std::vector<uint8_t> seen;
  seen.clear();
  const HeadlessRun run = run_script(
      [] {
        uint8_t last = 0;
        while (last != 0x81) {
          const uint8_t now = in8(0x60);
          // The port gives the same code again at each read until the next one comes, so a code is
          // noted when it differs from the one before. The loop ends at 0x81, the release of Esc.
          if (now != last) seen.push_back(now);
          last = now;
        }
      },
      "key Right\nwait 3\ndown Kp4\nup Kp4\nkey Esc\n");
  EXPECT_EQ(run.result.status, 0);
  // A release is the press code with bit 7 set: 0x4D and 0xCD for Right, 0x4B and 0xCB for Kp4.
  EXPECT_EQ(seen, (std::vector<uint8_t>{0x4D, 0xCD, 0x4B, 0xCB, 0x01, 0x81}));
}

TEST(HeadlessRunner, StopsWith124AfterThirtyIdleSecondsPastTheScript) {
  keys_to_echo = 2;
  const HeadlessRun run = run_script(echo_keys, "key x\n");
  EXPECT_EQ(run.result.status, 124);
  EXPECT_TRUE(run.result.timed_out);
  EXPECT_EQ(run.output, "x");
  ASSERT_EQ(run.messages.size(), 1u);
  // 30 s after the script's last step (about 0.1 s in): 547 or 548 ticks have fired.
  EXPECT_GE(run.result.ticks, 546u);
  EXPECT_LE(run.result.ticks, 549u);
}

TEST(HeadlessRunner, TheIdleTimeStartsWhenTheLastLinesWaitHasRunOut) {
  // If the idle time began with the wait instead of after it, the run would be stopped at about
  // 546 ticks, inside the wait.
  keys_to_echo = 1;
  const HeadlessRun run = run_script(echo_keys, "wait 1000\n");
  EXPECT_EQ(run.result.status, 124);
  // All 1000 ticks of the wait (54.9 s), then 30 s more: 546 to 547 ticks.
  EXPECT_GE(run.result.ticks, 1546u);
  EXPECT_LE(run.result.ticks, 1548u);
}

TEST(HeadlessRunner, SaysWhichLineTheProgramEndedBefore) {
  struct Case {
    const char* script;
    int keys_read;
    int first_line_left;
  };
  const std::vector<Case> cases = {
      {"type abc\n", 2, 1},                  // c was never pressed
      {"type ab\nwait 3\n", 2, 0},           // only the last release and a wait are left
      {"key a\nkey b\nshot x.png\n", 2, 3},  // the shot is left
      {"key a\ntype bc\n", 2, 2},
  };
  for (const Case& c : cases) {
    keys_to_echo = c.keys_read;
    const HeadlessRun run = run_script(echo_keys, c.script);
    EXPECT_EQ(run.result.status, 0) << c.script;
    EXPECT_EQ(run.result.first_line_left, c.first_line_left) << c.script;
  }
}

TEST(HeadlessRunner, CloseWithoutABreakHandlerEndsTheProgram) {
  // Five keys are asked for and one is typed before the close, so the program cannot have ended by
  // itself.
  keys_to_echo = 5;
  const HeadlessRun run = run_script(echo_keys, "key a\nclose\nkey b\n");
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.output, "a");
  EXPECT_EQ(run.result.first_line_left, 3);
}

TEST(HeadlessRunner, WaitLetsTheTimerRunForThatManyTicks) {
  static uint32_t ticks_seen;
  const HeadlessRun run = run_script(
      [] {
        read_key();
        const uint16_t start = read16(0x40, 0x6C);
        read_key();
        // The low word of the BIOS tick count may wrap between the reads. The cast to 16 bits
        // keeps the difference right: from 0xFFFA to 0x0006 it is 12.
        ticks_seen = static_cast<uint16_t>(read16(0x40, 0x6C) - start);
      },
      "key a\nwait 10\nkey b\n");
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(ticks_seen, 12u) << "2 ticks of the first tap's hold and the wait's 10";
}

TEST(HeadlessBinary, RefusesABadScriptBeforeRunningAnything) {
  TempDir dir;
  // The mistake is on the last line, after a good shot. A runner that carried out lines as it read
  // them would leave first.png behind.
  std::ofstream(dir.path() / "bad.txt") << "wait 2\nshot first.png\nkye Enter\n";
  const BinaryRun c = run_headless_binary({"apply", "--script", (dir.path() / "bad.txt").string()});
  EXPECT_EQ(c.status, 2);
  EXPECT_NE(c.output.find("line 3"), std::string::npos) << c.output;
  EXPECT_FALSE(std::filesystem::exists("first.png"));
  EXPECT_EQ(run_headless_binary({"nosuchprogram"}).status, 2);
}

TEST(HeadlessBinary, WritesShotsAsIndexedPngsOfTheVisibleSize) {
  TempDir dir;
  const std::string shot = (dir.path() / "s.png").string();
  std::ofstream(dir.path() / "s.txt") << "wait 1\nshot " << shot << "\nclose\n";
  const BinaryRun c = run_headless_binary(
      {"apply", "--script", (dir.path() / "s.txt").string(), "--dir", dir.path().string()});
  EXPECT_EQ(c.status, 0) << c.output;
  std::string error;
  const std::optional<DecodedPng> image = decode_png(read_file_bytes(shot), &error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, 320);
  EXPECT_EQ(image->height, 400);
  EXPECT_EQ(image->colour_type, 3) << "indexed";
  EXPECT_EQ(image->bit_depth, 8);
  // After the first tick entry 3 is red 63, widened to 255; entry 128 is (10, 10, 10) -> 40.
  EXPECT_EQ(image->palette[3], (host::png::Rgb8{255, 0, 0}));
  EXPECT_EQ(image->palette[128], (host::png::Rgb8{40, 40, 40}));
}

TEST(HeadlessBinary, ReadsOnlyARegularScriptFileOfASaneSize) {
  TempDir dir;
  const std::filesystem::path fifo = dir.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path too_large = dir.path() / "large.txt";
  std::ofstream(too_large) << std::string(host::headless::kMaxScriptBytes, '#') << "\n";
  // The largest script allowed: comment lines, then a close.
  const std::filesystem::path largest = dir.path() / "largest.txt";
  {
    // The inner block closes the stream, so the whole file is written out before its size is
    // checked.
    std::ofstream out(largest);
    const std::string comment = "# " + std::string(1021, '.') + "\n";
    // A comment line is 2 + 1021 + 1 = 1024 bytes and the limit 1048576, so 1023 lines are written
    // here. The last 1024 bytes are a filler of 1017 marks with its newline and the 6 bytes of the
    // close.
    for (size_t i = 0; i < host::headless::kMaxScriptBytes / comment.size() - 1; ++i)
      out << comment;
    const std::string close = "close\n";
    out << std::string(host::headless::kMaxScriptBytes - size_t(out.tellp()) - close.size() - 1,
                       '#')
        << "\n";
    out << close;
  }
  ASSERT_EQ(std::filesystem::file_size(largest), host::headless::kMaxScriptBytes);
  const std::filesystem::path bom = dir.path() / "bom.txt";
  std::ofstream(bom) << "\xEF\xBB\xBFwait 1\nclose\n";

  struct Case {
    std::filesystem::path script;
    int status;
    const char* says;  // in the runner's message
  };
  const std::vector<Case> cases = {
      {dir.path(), 2, "a directory"},
      {"/dev/zero", 2, "not a regular file"},
      {fifo, 2, "not a regular file"},  // and no wait for a writer
      {dir.path() / "missing.txt", 2, "No such file"},
      {too_large, 2, "larger than the 1048576 bytes"},
      {largest, 0, ""},
      {bom, 0, ""},
  };
  for (const Case& c : cases) {
    const BinaryRun run =
        run_headless_binary({"apply", "--script", c.script.string(), "--dir", dir.path().string()});
    EXPECT_EQ(run.status, c.status) << c.script << ": " << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.script << ": " << run.output;
  }
}

}  // namespace

namespace {

TEST(HeadlessBinary, SavesEachDistinctPictureAtTheRefreshes) {
  // The first refresh shows the backdrop; each tick then changes the palette. The picture
  // of the 5th tick is never refreshed: the close comes at the same instant.
  TempDir dir;
  std::ofstream(dir.path() / "s.txt") << "wait 5\nclose\n";
  const std::filesystem::path frames = dir.path() / "frames";
  const BinaryRun c =
      run_headless_binary({"apply", "--script", (dir.path() / "s.txt").string(), "--dir",
                           dir.path().string(), "--frames", frames.string()});
  EXPECT_EQ(c.status, 0) << c.output;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(frames))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"frame_00000.png", "frame_00001.png", "frame_00002.png",
                                      "frame_00003.png", "frame_00004.png"}));
}

}  // namespace

namespace {

// A recording or a shot at a name someone planted a symlink or a FIFO at is refused; what
// the symlink points at is left as it was, and the runner never waits for a FIFO's reader.
TEST(HeadlessBinary, WritesNoOutputThroughASymlinkOrIntoAFifo) {
  TempDir dir;
  const std::filesystem::path target = dir.path() / "target";
  std::ofstream(target) << "kept";
  std::filesystem::create_symlink(target, dir.path() / "link.gif");
  std::filesystem::create_symlink(target, dir.path() / "link.png");
  ASSERT_EQ(::mkfifo((dir.path() / "fifo.gif").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir.path() / "fifo.png").c_str(), 0600), 0);
  int scripts = 0;
  const auto script = [&](const std::string& shot) {
    // The scripts are all written while the case list is being built, before the first run, so
    // each needs a file name of its own: s1.txt, s2.txt and so on.
    const std::filesystem::path path = dir.path() / ("s" + std::to_string(++scripts) + ".txt");
    std::ofstream(path) << "wait 1\n" << (shot.empty() ? "" : "shot " + shot + "\n") << "close\n";
    return path.string();
  };
  struct Case {
    std::vector<std::string> arguments;
    const char* says;
  };
  const std::string plain = script("");
  const std::vector<Case> cases = {
      {{"--script", plain, "--record", (dir.path() / "link.gif").string()}, "symbolic link"},
      {{"--script", plain, "--record", (dir.path() / "fifo.gif").string()}, "not a regular file"},
      {{"--script", script((dir.path() / "link.png").string())}, "symbolic link"},
      {{"--script", script((dir.path() / "fifo.png").string())}, "not a regular file"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"apply", "--dir", dir.path().string()};
    // The recording cases bring four arguments and the shot cases two; the status check below
    // tells them apart by that count, so a new case has to keep to it.
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const BinaryRun run = run_headless_binary(arguments);
    EXPECT_NE(run.output.find(c.says), std::string::npos) << arguments.back() << ": " << run.output;
    // A refused recording is known before the run, a refused shot only when it comes.
    EXPECT_EQ(run.status, c.arguments.size() > 2 ? 2 : host::headless::kOutputFailedStatus)
        << run.output;
    // The target's unchanged text shows that nothing was written through the link, neither a
    // picture nor a truncation to zero bytes.
    EXPECT_EQ(dir.read("target"), "kept") << arguments.back();
  }
}

}  // namespace
