// The whole of info, run headless from a script: the first page, the keys that turn pages
// and those that do not, a turn's frames and ticks, the end, and its fatal errors.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "info/info_main.h"
#include "pc/machine.h"
#include "tests/support/glyph_ink.h"
#include "tests/support/test_support.h"

namespace {

using info::info_main;

namespace fs = std::filesystem;

const std::string kFarewell =
    "..::vorkelan 98::..  kicking asess in 1998!\r\n"
    "info viewer coded by Pampero of vorkelan, Argentina 1998\r\n";

const char* const kTitles[8] = {
    "-=GFX Division=-                 ->", "-=MUZAK Division=-           <-  ->",
    "-=CODING Division=-         <-  ->",  "-=COURRIERS Division=-       <-  -> ",
    "-=HEADQUARTERS=-            <-  ->",  "-=MEMBER BOARDS=-            <-  ->",
    "-=RELEASES=- [1998]          <-  ->", "-=INTERNET=-                 <-"};

// Whether the picture shows `title`'s ink at (20, 40) in the title style's rows 100 - 6r.
bool shows_title(const vpc::Picture& p, const std::string& title) {
  // Title ink goes from 100 in row 0 down to 58 in row 7. The backdrop's brightest shade is 45 + 9
  // = 54, so noise cannot pass for ink. Pixels around the letters are not looked at.
  for (const InkPixel& ink : ink_pixels(title, 20, 40))
    if (pixel(p, ink.x, ink.y) != 100 - 6 * ink.row) return false;
  return true;
}

// The page whose title the picture shows still, or 0 for none (a frame of a turn).
int shown_page(const vpc::Picture& p) {
  // Keeps the pixel reads below within the picture, as a text screen or an empty picture has
  // another size.
  if (p.width != 320 || p.height != 200) return 0;
  for (int page = 1; page <= 8; ++page)
    if (shows_title(p, kTitles[page - 1])) return page;
  return 0;
}

// The last frame of a forward turn leaves column 0 showing the ramp.
bool column_zero_is_ramp(const vpc::Picture& p) {
  // That frame is R(1), which starts at column 1 and so leaves column 0 to the ramp. A page at
  // rest has the backdrop there, with 25 or more in row 0 where the ramp has 0.
  for (int y = 0; y < 200; ++y)
    if (pixel(p, 0, y) != y / 2) return false;
  return true;
}

const vpc::Picture& shot(const HeadlessRun& run, const std::string& name) {
  // Returned when a shot is missing, so that the caller still gets a valid reference. ADD_FAILURE
  // records the failure without leaving the test.
  static const vpc::Picture none;
  const auto it = run.shots.find(name);
  if (it == run.shots.end()) {
    ADD_FAILURE() << "no shot " << name;
    return none;
  }
  return it->second;
}

// From page 1 to page 8 by holding the right arrow through seven turns.
const std::string kToPageEight = "wait 1\ndown Right\nwait 240\nup Right\nwait 3\n";

TEST(InfoProgram, StartsOnPageOneWithTheLogo) {
  const HeadlessRun run = run_script(info_main, "wait 1\nshot start.png\nkey Esc\n");
  const vpc::Picture& p = shot(run, "start.png");
  EXPECT_EQ(shown_page(p), 1);
  for (int r = 0; r < 24; ++r)
    for (int c = 0; c < 212; ++c) {
      const uint8_t logo = assets::logo_image[r * 212 + c];
      // Zero pixels of the logo are skipped, because the canvas with its noise shows through them.
      if (logo != 0) {
        ASSERT_EQ(pixel(p, 50 + c, 5 + r), logo) << "logo (" << c << ", " << r << ")";
      }
    }
  EXPECT_EQ(p.palette[100], (vpc::Rgb6{15, 15, 24}));
  EXPECT_EQ(p.palette[255], (vpc::Rgb6{40, 40, 63}));
}

TEST(InfoProgram, OneTapOfRightTurnsOnePageInThirtyTwoDistinctFramesOverThirtyTwoTicks) {
  TempDir frames;
  host::headless::HeadlessOptions options;
  options.frames_directory = frames.path();
  // The tap takes 2 ticks; 29 more make 31 since the key went down, then the 32nd.
  const HeadlessRun run =
      run_script(info_main,
                 "wait 1\nkey Right\nwait 29\nshot last-frame.png\nwait 1\nshot after.png\n"
                 "wait 10\nkey Esc\n",
                 options);
  EXPECT_EQ(run.result.status, 0);
  const vpc::Picture& last_frame = shot(run, "last-frame.png");
  EXPECT_TRUE(column_zero_is_ramp(last_frame)) << "31 ticks in, the 32nd frame is shown";
  EXPECT_EQ(shown_page(last_frame), 0);
  const vpc::Picture& after = shot(run, "after.png");
  EXPECT_EQ(shown_page(after), 2) << "32 ticks in, page 2 stands";
  EXPECT_FALSE(column_zero_is_ramp(after));
  size_t files = 0;
  // Counts the files really written, to be compared with the number the run itself reports.
  for (const auto& entry : fs::directory_iterator(frames.path())) files += entry.is_regular_file();
  EXPECT_EQ(run.result.frames_saved, 34u) << "page 1, the 32 frames, page 2";
  EXPECT_EQ(files, 34u);
}

TEST(InfoProgram, HoldingRightRunsSevenTurnsAndStopsOnPageEight) {
  // Seven turns of 32 ticks make 224. The shot after 223 ticks still shows the seventh turn's last
  // frame, and one tick later page 8 stands.
  const HeadlessRun run =
      run_script(info_main,
                 "wait 1\ndown Right\nwait 223\nshot turning.png\nwait 1\nshot eight.png\nwait 40\n"
                 "shot still-held.png\nup Right\nwait 5\nshot released.png\nkey Esc\n");
  EXPECT_EQ(run.result.status, 0);
  EXPECT_TRUE(column_zero_is_ramp(shot(run, "turning.png"))) << "the 7th turn's last frame";
  EXPECT_EQ(shown_page(shot(run, "eight.png")), 8) << "7 turns of 32 ticks";
  // The key stays down for another 40 ticks, longer than a turn, so an eighth turn would have
  // changed the picture.
  EXPECT_EQ(shot(run, "still-held.png"), shot(run, "eight.png")) << "no turn past page 8";
  EXPECT_EQ(shot(run, "released.png"), shot(run, "eight.png"));
}

TEST(InfoProgram, KeysThatTurnNothingLeaveThePictureAsItWas) {
  struct Case {
    const char* what;
    std::string before;  // the script to the page
    std::string keys;
  };
  // kToPageEight waits 240 ticks with the arrow down, more than the 224 that seven turns take, so
  // the run is on page 8 and at rest when the keys come.
  const Case cases[] = {
      {"Left on page 1", "wait 1\n", "key Left\n"},
      {"keypad 4 on page 1", "wait 1\n", "key Kp4\n"},
      {"other keys", "wait 1\n",
       "key a\nkey 5\nkey Enter\nkey Space\nkey Up\nkey Down\nkey Tab\nkey F1\nkey Backspace\n"},
      {"Right on page 8", kToPageEight, "key Right\n"},
      {"keypad 6 on page 8", kToPageEight, "key Kp6\n"},
  };
  for (const Case& c : cases) {
    // The wait of 40 ticks outlasts a turn of 32, so a turn started by mistake would have ended on
    // another page by the second shot.
    const HeadlessRun run = run_script(
        info_main, c.before + "shot before.png\n" + c.keys + "wait 40\nshot after.png\nkey Esc\n");
    // The first picture must be a page at rest; two equal pictures of something else would prove
    // nothing.
    EXPECT_NE(shown_page(shot(run, "before.png")), 0) << c.what;
    EXPECT_EQ(shot(run, "after.png"), shot(run, "before.png")) << c.what;
    EXPECT_EQ(run.result.status, 0) << c.what;
  }
}

TEST(InfoProgram, ArrowsAndKeypadTurnBothWays) {
  struct Case {
    const char* keys;
    int page;
  };
  // Each wait of 40 lets the turn end before the next key, since a key tapped during a turn would
  // be lost. The last case waits only 5 ticks, so no title stands in place and shown_page gives 0.
  const Case cases[] = {
      {"key Right\nwait 40\n", 2},
      {"key Kp6\nwait 40\nkey Kp6\nwait 40\n", 3},
      {"key Right\nwait 40\nkey Left\nwait 40\n", 1},
      {"key Right\nwait 40\nkey Right\nwait 40\nkey Kp4\nwait 40\n", 2},
      {"key Right\nwait 5\n", 0},  // mid-turn
  };
  for (const Case& c : cases) {
    const HeadlessRun run =
        run_script(info_main, std::string("wait 1\n") + c.keys + "shot page.png\nkey Esc\n");
    EXPECT_EQ(shown_page(shot(run, "page.png")), c.page) << c.keys;
  }
}

TEST(InfoProgram, EscDuringATurnIsLostUnlessStillHeldWhenItEnds) {
  // Tapped: the turn ends on page 2 and the program goes on until the next Esc.
  const HeadlessRun tapped = run_script(
      info_main, "wait 1\nkey Right\nwait 5\nkey Esc\nwait 40\nshot after.png\nwait 5\nkey Esc\n");
  EXPECT_EQ(shown_page(shot(tapped, "after.png")), 2);
  // 0 means that the script was used up to its last line, so the program was still running when
  // the second Esc came.
  EXPECT_EQ(tapped.result.first_line_left, 0);
  EXPECT_EQ(tapped.result.status, 0);
  EXPECT_EQ(tapped.output, kFarewell);

  // Held: the program ends right after the turn, 32 ticks after the arrow went down.
  const HeadlessRun held =
      run_script(info_main, "wait 1\nkey Right\nwait 5\ndown Esc\nwait 40\nshot after.png\n");
  EXPECT_EQ(held.result.first_line_left, 6) << "it ended before the shot";
  // One tick passes before the arrow goes down, and the turn takes 32. No further tick goes by
  // before the end.
  EXPECT_EQ(held.result.ticks, 1u + 32u);
  EXPECT_EQ(held.result.status, 0);
  EXPECT_EQ(held.output, kFarewell);
}

TEST(InfoProgram, EscAndClosingTheWindowEndWithTheTwoLines) {
  struct Case {
    const char* what;
    std::string script;
  };
  const Case cases[] = {
      {"Esc on page 1", "wait 1\nkey Esc\n"},
      {"Esc on page 8", kToPageEight + "key Esc\n"},
      {"closing on page 1", "wait 3\nclose\n"},
      {"closing during a turn", "wait 1\nkey Right\nwait 10\nclose\n"},
  };
  for (const Case& c : cases) {
    // The lines added at the end are bait: a program that went on running would reach the shot and
    // leave never.png behind.
    const HeadlessRun run = run_script(info_main, c.script + "wait 5\nshot never.png\n");
    EXPECT_EQ(run.result.status, 0) << c.what;
    EXPECT_EQ(run.output, kFarewell) << c.what;
    EXPECT_EQ(run.result.memory_blocks, 0u) << c.what << ": the four blocks are given back";
    EXPECT_FALSE(run.result.timed_out) << c.what;
    EXPECT_EQ(run.shots.count("never.png"), 0u) << c.what << ": it ended at once";
  }
}

// A bare PC's host whose Esc goes down at the program's first wait and stays down.
void hold_esc(vpc::Machine& m) {
  // This is called at every wait, so the check lets the key go down only once.
  if (!m.keyboard().is_held(0x01)) m.keyboard().press(0x01, 27, 0);
}

TEST(InfoProgram, TheEndIsInTextMode) {
  TestPc pc;
  pc.host.on_idle = hold_esc;
  EXPECT_EQ(pc.run(info_main), 0);
  EXPECT_EQ(pc.picture().width, 640) << "80 columns of text";
  EXPECT_EQ(pc.output.text(), kFarewell);
}

TEST(InfoProgram, TooLittleMemoryEndsWithRuntimeError203) {
  struct Case {
    uint32_t free_memory;
    size_t blocks_obtained;
  };
  // Three blocks of 64000 bytes and one of 5088 are needed. 191990 bytes hold two pages and leave
  // 63990, too little for the third; 197072 hold three and leave 5072, 16 short of the last block.
  const Case cases[] = {{0, 0}, {63999, 0}, {64000, 1}, {191990, 2}, {192000, 3}, {197072, 3}};
  // The address may be any pair of four-digit hexadecimal numbers. regex_match covers the whole
  // output, so nothing else may be printed, not even the farewell.
  const std::regex report("Runtime error 203 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n");
  for (const Case& c : cases) {
    host::headless::HeadlessOptions options;
    options.free_memory = c.free_memory;
    const HeadlessRun run = run_script(info_main, "wait 1\nkey Esc\n", options);
    EXPECT_EQ(run.result.status, 203) << c.free_memory << " bytes";
    EXPECT_TRUE(std::regex_match(run.output, report)) << c.free_memory << ": " << run.output;
    // The blocks obtained before the failure are still in use at the end, as the error ends the
    // program without giving them back.
    EXPECT_EQ(run.result.memory_blocks, c.blocks_obtained) << c.free_memory << " bytes";
  }
  host::headless::HeadlessOptions enough;
  // 5088 is 212 * 24, the size of the logo, whose copy takes the fourth block.
  enough.free_memory = 3 * 64000 + 5088;
  const HeadlessRun run = run_script(info_main, "wait 1\nkey Esc\n", enough);
  EXPECT_EQ(run.result.status, 0) << "exactly enough";
  EXPECT_EQ(run.output, kFarewell);

  // The screen stays in mode 13h.
  TestPc pc(vpc::MachineConfig{.free_memory = 64000});
  // With room for one page only, the request for the second block fails. The picture is still 320
  // wide, so the graphics mode was set before that and was not undone.
  EXPECT_EQ(pc.run(info_main), 203);
  EXPECT_EQ(pc.picture().width, 320);
}

// Standard output that refuses every write with an errno, or takes only some bytes.
class RefusingOutput : public vpc::OutputSink {
 public:
  RefusingOutput(int error, size_t take) : error_(error), take_(take) {}
  size_t write(std::span<const uint8_t> bytes, int* error) override {
    // take_ is what is left for all writes together, not for each one. With 50 in total, the first
    // line uses 45 and the second gets 5.
    const size_t n = std::min(bytes.size(), take_);
    take_ -= n;
    text.append(reinterpret_cast<const char*>(bytes.data()), n);
    // The error is set only when some bytes were refused; a full write leaves the caller's
    // variable untouched.
    if (n < bytes.size()) *error = error_;
    return n;
  }
  std::string text;

 private:
  int error_;
  size_t take_;
};

TEST(InfoProgram, AFarewellLineThatCannotBeWrittenEndsWithItsError) {
  struct Case {
    const char* what;
    int error;
    size_t take;
    int status;
    std::string printed;
  };
  // The first farewell line has 45 bytes with its CR and LF, so 45 cuts between the two lines and
  // 50 cuts five bytes into the second. The status follows the errno: ENOSPC gives 101, EIO 160
  // and EACCES 5.
  const Case cases[] = {
      {"a full device takes nothing", ENOSPC, 0, 101, ""},
      {"a full device after the first line", ENOSPC, 45, 101, kFarewell.substr(0, 45)},
      {"a full device within the second line", ENOSPC, 50, 101, kFarewell.substr(0, 50)},
      {"a write fault", EIO, 0, 160, ""},
      {"access denied", EACCES, 0, 5, ""},
  };
  for (const Case& c : cases) {
    TestHost host;
    // With Esc held from the first wait, the program goes straight to its farewell, where the
    // refused write ends it.
    host.on_idle = hold_esc;
    RefusingOutput output(c.error, c.take);
    vpc::Machine machine(vpc::MachineConfig{}, host, output);
    EXPECT_EQ(machine.run(info_main), c.status) << c.what;
    EXPECT_EQ(output.text, c.printed) << c.what;
    // The farewell is written before the buffers are released, so an error there leaves all four
    // blocks in use.
    EXPECT_EQ(machine.memory().blocks_in_use(), 4u) << c.what << ": nothing is given back";
  }
}

TEST(InfoProgram, EveryRunStartsAsAFreshProgram) {
  const std::string script = "wait 1\nshot start.png\nkey Right\nwait 40\nshot next.png\nkey Esc\n";
  const HeadlessRun first = run_script(info_main, script);
  // A long run in between moves the page number, the generator and the buffers far from their
  // starting state; anything carried over would show in the third run.
  run_script(info_main, kToPageEight + "key Esc\n");
  const HeadlessRun again = run_script(info_main, script);
  EXPECT_EQ(shown_page(shot(again, "start.png")), 1);
  EXPECT_EQ(shot(again, "start.png"), shot(first, "start.png")) << "the same noise, too";
  // The page after a turn is compared too, because its noise depends on every number drawn since
  // the start.
  EXPECT_EQ(shot(again, "next.png"), shot(first, "next.png"));
}

}  // namespace
