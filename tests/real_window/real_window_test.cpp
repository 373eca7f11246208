// The real window programs on a private X server: what the window shows is the headless
// runner's picture, keys sent through XTest reach the program, and the window's own keys
// and its close do what they should. Each test starts its own Xvfb and skips, saying why,
// where none can start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "apply/apply_main.h"
#include "host/pictures/picture_png.h"
#include "host/pictures/png.h"
#include "host/shared/key_backlog.h"
#include "host/shared/picture.h"
#include "host/shared/screen_area.h"
#include "info/info_main.h"
#include "tests/real_window/x_session.h"
#include "tests/support/png_reader.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The Xvfb screen: 4:3, so that full screen is the whole screen, and large enough that
// both pictures are enlarged by at least 2 in each direction before the linear fit, so
// that a source pixel's centre is never blended with its neighbours.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 960;
constexpr int kWindowWidth = 960;  // the window's size when it opens
constexpr int kWindowHeight = 720;

// Where the window and a picture first differ, sampled at the centre of each of the
// picture's pixels in the window's 4:3 area; "" where they agree. One step of 255 per
// channel is allowed for the rounding of a linear fit.
std::string difference(const Capture& window, const vpc::Picture& picture) {
  if (window.width == 0 || picture.width == 0) return "no picture";
  const host::ScreenArea area = host::four_by_three_area(window.width, window.height);
  for (int y = 0; y < picture.height; ++y) {
    const int wy = area.y + (2 * y + 1) * area.height / (2 * picture.height);
    for (int x = 0; x < picture.width; ++x) {
      const int wx = area.x + (2 * x + 1) * area.width / (2 * picture.width);
      const vpc::Rgb6 c =
          picture.palette[picture.indices[static_cast<size_t>(y * picture.width + x)]];
      const int expected[3] = {host::widen_component(c.r), host::widen_component(c.g),
                               host::widen_component(c.b)};
      const uint8_t* got = window.at(wx, wy);
      for (int i = 0; i < 3; ++i) {
        if (std::abs(got[i] - expected[i]) > 1) {
          char text[160];
          std::snprintf(text, sizeof text,
                        "source pixel (%d, %d) at (%d, %d) of the window: %d,%d,%d, expected "
                        "%d,%d,%d",
                        x, y, wx, wy, got[0], got[1], got[2], expected[0], expected[1],
                        expected[2]);
          return text;
        }
      }
    }
  }
  return "";
}

// The pictures a headless run shows at each of the `ticks` ticks after `script`: the
// window, which runs in real time, shows one of them once it has had the same keys.
std::vector<vpc::Picture> headless_pictures(const std::function<void()>& program,
                                            const std::string& script, int ticks) {
  std::string full = script;
  for (int i = 0; i < ticks; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "shot t%04d.png\nwait 1\n", i);
    full += line;
  }
  full += "close\n";
  TempDir dir;
  HeadlessRun run = run_script(program, full, headless_in(dir.path()));
  std::vector<vpc::Picture> pictures;
  for (auto& [name, picture] : run.shots) pictures.push_back(std::move(picture));
  EXPECT_EQ(pictures.size(), static_cast<size_t>(ticks));
  return pictures;
}

// apply moves its palette at every tick and comes round after 127; info is still.
constexpr int kApplyTicks = 130;
constexpr int kInfoTicks = 20;

class RealWindow : public testing::Test {
 protected:
  // Starts the X server (with a window manager, if asked) and the program in a fresh
  // directory, and finds its window.
  bool start(const char* program, bool window_manager = false) {
    if (!start_server(window_manager)) return false;
    start_program(program);
    return true;
  }

  bool start_server(bool window_manager = false) {
    server_ = XServer::start(kScreenWidth, kScreenHeight, window_manager, &why_not_);
    return server_ != nullptr;
  }

  void start_program(const char* program, const std::vector<std::string>& options = {}) {
    title_ = std::string("vorkelan ") + program;
    std::vector<std::string> argv = {std::string(program) == "apply" ? VORKELAN_APPLY
                                                                     : VORKELAN_INFO};
    argv.insert(argv.end(), options.begin(), options.end());
    program_ = std::make_unique<ChildProcess>(argv, server_->display_name(), directory_.path(),
                                              logs_.path(), program);
    window_ = XWindow::find(display(), title_, 20s);
    if (!window_) ADD_FAILURE() << "no window appeared: " << program_->standard_error();
  }

  ::Display* display() const { return server_->display(); }

  // Waits until the window shows one of the pictures; its index, or -1 with a failure
  // that says how the last look differed from the first picture.
  int wait_for_one_of(const std::vector<vpc::Picture>& pictures, const char* what,
                      std::chrono::milliseconds limit = 20s) {
    std::string last;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      const Capture shown = window_->capture();
      for (size_t i = 0; i < pictures.size(); ++i)
        if (difference(shown, pictures[i]).empty()) return static_cast<int>(i);
      last = difference(shown, pictures.front());
      std::this_thread::sleep_for(50ms);
    }
    ADD_FAILURE() << "the window never showed " << what << "; at last " << last;
    return -1;
  }

  void wait_for_size(int width, int height) {
    int w = 0, h = 0;
    for (int i = 0; i < 500; ++i) {
      window_->size(&w, &h);
      if (w == width && h == height) return;
      std::this_thread::sleep_for(20ms);
    }
    ADD_FAILURE() << "the window is " << w << "x" << h << ", not " << width << "x" << height;
  }

  void ctrl_and(const char* key) {
    press_key(display(), "Control_L", true);
    tap_key(display(), key);
    press_key(display(), "Control_L", false);
  }

  // info samples port 60h, where a key's release replaces its press: a key for it is
  // held as long as a person's tap lasts.
  void hold_key(const char* key) {
    press_key(display(), key, true);
    std::this_thread::sleep_for(100ms);
    press_key(display(), key, false);
  }

  void alt_enter() {
    press_key(display(), "Alt_L", true);
    tap_key(display(), "Return");
    press_key(display(), "Alt_L", false);
  }

  // Answers the form in the window, the first answer "zed", and says yes twice, up to
  // the closing screen; the script that does the same in a headless run.
  std::string type_form_to_closing_screen() {
    std::string script;
    // No letter twice in a row: typed in one burst, with one timestamp, a release and a
    // press of the same key look like the X server's own key repeat, to SDL as to any X
    // client.
    const char* answers[] = {"zed",    "martin",  "argentina", "one",     "two",    "zed at home",
                             "i code", "tribute", "none",      "regards", "to the", "scene"};
    for (const char* answer : answers) {
      type_text(display(), answer);
      tap_key(display(), "Return");
      script += std::string("type ") + answer + "\nkey Enter\n";
      std::this_thread::sleep_for(50ms);
    }
    for (int i = 0; i < 2; ++i) {
      std::this_thread::sleep_for(300ms);
      type_text(display(), "y");
      tap_key(display(), "Return");
      script += "key y\nkey Enter\n";
    }
    return script + "wait 20\n";
  }

  std::string why_not_;
  std::unique_ptr<XServer> server_;
  TempDir directory_;  // the program's current directory
  TempDir logs_;
  std::string title_;
  std::unique_ptr<ChildProcess> program_;
  std::unique_ptr<XWindow> window_;
};

#define START_OR_SKIP(...)                                                             \
  if (!start(__VA_ARGS__)) GTEST_SKIP() << "no X server for the window: " << why_not_; \
  ASSERT_TRUE(window_)

TEST_F(RealWindow, ApplyShowsTheHeadlessPictureAndLosesNoKeyTypedInABurst) {
  START_OR_SKIP("apply");
  window_->focus();
  EXPECT_GE(wait_for_one_of(headless_pictures(apply::apply_main, "", kApplyTicks), "the form"), 0);

  // 15 characters fill the first field, 30 the second: 46 keys arrive at once, three
  // times what the BIOS queue holds.
  const std::string handle = "abcdefghijklmno";
  const std::string name = "the quick brown fox jumps over";
  type_text(display(), handle);
  tap_key(display(), "Return");
  type_text(display(), name);
  const std::string script = "type " + handle + "\nkey Enter\ntype " + name + "\n";
  EXPECT_GE(wait_for_one_of(headless_pictures(apply::apply_main, script, kApplyTicks),
                            "both fields typed in whole"),
            0);

  window_->request_close();
  EXPECT_EQ(program_->wait_exit(10s), 0) << program_->standard_error();
  EXPECT_EQ(program_->standard_output(), "info NOT saved!\r\n");
}

// A window that appears, vanishes and appears again is one a user sees flicker and a
// client that found it by its title loses.
TEST_F(RealWindow, TheWindowAppearsOnce) {
  if (!start_server()) GTEST_SKIP() << "no X server for the window: " << why_not_;
  const ::Window root = DefaultRootWindow(display());
  XSelectInput(display(), root, SubstructureNotifyMask);
  XSync(display(), False);
  start_program("apply");
  ASSERT_TRUE(window_);
  EXPECT_GE(wait_for_one_of(headless_pictures(apply::apply_main, "", kApplyTicks), "the form"), 0);

  XSync(display(), False);
  std::vector<::Window> mapped;
  while (XPending(display()) > 0) {
    XEvent event;
    XNextEvent(display(), &event);
    if (event.type == MapNotify && event.xmap.event == root) mapped.push_back(event.xmap.window);
  }
  ASSERT_EQ(mapped.size(), 1u) << "windows mapped on the root";
  EXPECT_EQ(mapped.front(), window_->window());
}

// The menu entries' --home: the program's files go to the home directory, whichever
// directory it was started in.
TEST_F(RealWindow, WithHomeTheProgramRunsInTheHomeDirectory) {
  if (!start_server()) GTEST_SKIP() << "no X server for the window: " << why_not_;
  TempDir home;
  ::setenv("HOME", home.path().c_str(), 1);
  start_program("apply", {"--home"});
  ASSERT_TRUE(window_);
  window_->focus();
  ASSERT_GE(wait_for_one_of(headless_pictures(apply::apply_main, "", kApplyTicks), "the form"), 0);
  ctrl_and("F5");
  for (int i = 0; i < 100 && !fs::exists(home.path() / "apply-0001.png"); ++i)
    std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(fs::exists(home.path() / "apply-0001.png")) << program_->standard_error();
  EXPECT_FALSE(fs::exists(directory_.path() / "apply-0001.png"));
  window_->request_close();
  EXPECT_EQ(program_->wait_exit(10s), 0) << program_->standard_error();
}

TEST_F(RealWindow, CtrlF5SavesTheHeadlessShotOfThePictureShown) {
  START_OR_SKIP("apply");
  window_->focus();
  type_text(display(), "ab");
  // Both keys arrive in one burst, often before the program's first tick, and the window
  // shows the form with ab at every tick from then on. A script's taps take 2 ticks each
  // and would miss ticks 1 to 3, whose palette phases apply shows only once, so the keys
  // go in with no tick between them.
  const std::vector<vpc::Picture> typed =
      headless_pictures(apply::apply_main, "down a\nup a\ndown b\nup b\n", kApplyTicks);
  ASSERT_GE(wait_for_one_of(typed, "the form with ab"), 0);

  ctrl_and("F5");
  std::this_thread::sleep_for(100ms);  // two presses, not one press and its repeat
  ctrl_and("F5");
  const fs::path first = directory_.path() / "apply-0001.png";
  const fs::path second = directory_.path() / "apply-0002.png";
  for (int i = 0; i < 500 && !fs::exists(second); ++i) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(fs::exists(second)) << program_->standard_error();
  std::this_thread::sleep_for(100ms);  // the file is complete when its name is there, but
                                       // give the message a moment too
  for (const fs::path& file : {first, second}) {
    const std::vector<uint8_t> bytes = read_file_bytes(file);
    bool equal = false;
    for (const vpc::Picture& picture : typed)
      equal = equal || bytes == host::png::encode_indexed(host::png::to_indexed_image(picture));
    EXPECT_TRUE(equal) << file << " is not a headless shot of the form with ab";
    EXPECT_NE(program_->standard_error().find(file.string()), std::string::npos)
        << program_->standard_error();
  }

  // The program goes on as if nothing had been pressed: the next letter lands where the
  // headless run puts it.
  type_text(display(), "c");
  EXPECT_GE(wait_for_one_of(headless_pictures(apply::apply_main, "type abc\n", kApplyTicks),
                            "the form with abc"),
            0);
}

// Pasted text, with a line end, longer than the BIOS queue, with characters code page 437
// lacks (skipped) and has (that apply's fields refuse).
struct PasteCase {
  const char* name;
  const char* selection;
  bool middle_button;
};

class RealWindowPaste : public RealWindow, public testing::WithParamInterface<PasteCase> {};

TEST_P(RealWindowPaste, PastedTextIsTypedAsTheProgramReadsIt) {
  START_OR_SKIP("apply");
  window_->focus();
  SelectionOwner owner(server_->display_name(), GetParam().selection,
                       "zed\r\nmartin \xE2\x82\xAC fern\xC3\xA1ndez");
  ASSERT_TRUE(owner.owns());
  // SDL ignores a click that it takes within 10 ms of taking the focus, as the click that
  // focused the window; on a loaded machine it may take both at once, however long after
  // the focus the click came. A user clicks again: so does the test, but the text must be
  // asked for once in all.
  std::this_thread::sleep_for(200ms);
  int asked = 0;
  if (GetParam().middle_button) {
    for (int click = 0; click < 3 && asked == 0; ++click) {
      click_button(display(), window_->window(), 2);
      asked += owner.serve_for(1500ms);
    }
  } else {
    ctrl_and("v");
  }
  asked += owner.serve_for(1500ms);
  EXPECT_EQ(asked, 1) << "the window asked for the text once";
  EXPECT_GE(wait_for_one_of(
                headless_pictures(apply::apply_main, "type zed\nkey Enter\ntype martin  fernndez\n",
                                  kApplyTicks),
                "the pasted text in the first two fields"),
            0);
}

INSTANTIATE_TEST_SUITE_P(, RealWindowPaste,
                         testing::Values(PasteCase{"CtrlV", "CLIPBOARD", false},
                                         PasteCase{"MiddleButton", "PRIMARY", true}),
                         [](const testing::TestParamInfo<PasteCase>& param) {
                           return param.param.name;
                         });

// A paste that types nothing, or only its start, says so on standard error.
TEST_F(RealWindow, APasteThatArrivesEmptyOrCutShortSaysSo) {
  START_OR_SKIP("apply");
  window_->focus();
  const size_t limit = host::KeyBacklog::kPasteLimit;
  for (const std::string& text : {std::string(), std::string(limit + 3, 'a')}) {
    SelectionOwner owner(server_->display_name(), "CLIPBOARD", text);
    ASSERT_TRUE(owner.owns());
    ctrl_and("v");
    EXPECT_EQ(owner.serve_for(1500ms), 1);
  }
  // The field takes 15 of the a's that were typed.
  EXPECT_GE(wait_for_one_of(headless_pictures(apply::apply_main,
                                              "type " + std::string(15, 'a') + "\n", kApplyTicks),
                            "the first field full"),
            0);
  window_->request_close();
  EXPECT_EQ(program_->wait_exit(10s), 0);
  const std::string said = program_->standard_error();
  EXPECT_NE(said.find("apply: nothing was pasted: the clipboard gave no text"), std::string::npos)
      << said;
  EXPECT_NE(said.find("cut short: at most " + std::to_string(limit) +
                      " pasted characters wait to be typed, and 3 were left out"),
            std::string::npos)
      << said;
}

TEST_F(RealWindow, InfoTurnsItsPagesOnKeys) {
  START_OR_SKIP("info");
  window_->focus();
  EXPECT_GE(
      wait_for_one_of(headless_pictures(info::info_main, "wait 2\n", kInfoTicks), "the first page"),
      0);
  // Letters, which info ignores, fill its BIOS queue, which it never reads; the arrow
  // after them still reaches port 60h.
  type_text(display(), "abcdefghijklmnopqrst");
  hold_key("Right");
  EXPECT_GE(wait_for_one_of(
                headless_pictures(info::info_main, "wait 2\nkey Right\nwait 60\n", kInfoTicks),
                "the second page"),
            0);
  hold_key("Escape");
  EXPECT_EQ(program_->wait_exit(10s), 0) << program_->standard_error();
}

// The length of the run of a's in apply's second field that the window shows, 0 when
// it shows none of 1..30.
int shown_run_of_as(const Capture& shown) {
  for (int length = 1; length <= 30; ++length) {
    const std::string script = "type abc\nkey Enter\ntype " + std::string(length, 'a') + "\n";
    for (const vpc::Picture& picture : headless_pictures(apply::apply_main, script, kApplyTicks))
      if (difference(shown, picture).empty()) return length;
  }
  return 0;
}

TEST_F(RealWindow, FocusLossReleasesAHeldKey) {
  START_OR_SKIP("apply");
  window_->focus();
  type_text(display(), "abc");
  tap_key(display(), "Return");
  ASSERT_GE(
      wait_for_one_of(headless_pictures(apply::apply_main, "type abc\nkey Enter\n", kApplyTicks),
                      "the second field"),
      0);
  // Held for a second, the PC's repeat types a few a's (after 0.5 s, 10 a second).
  press_key(display(), "a", true);
  std::this_thread::sleep_for(1000ms);
  take_focus_away(display());
  press_key(display(), "a", false);  // the release goes to the other window
  std::this_thread::sleep_for(300ms);
  const int length = shown_run_of_as(window_->capture());
  EXPECT_GT(length, 1) << "the held key did not repeat";
  std::this_thread::sleep_for(1000ms);
  EXPECT_EQ(shown_run_of_as(window_->capture()), length)
      << "the key went on repeating after the window lost the focus";
}

// The close button, or the window destroyed by another client: each is a close.
class RealWindowClose : public RealWindow, public testing::WithParamInterface<bool> {
 protected:
  void close_window() {
    if (GetParam()) {
      window_->destroy();
    } else {
      window_->request_close();
    }
  }
};

TEST_P(RealWindowClose, OnTheFormLeavesWithoutAFile) {
  START_OR_SKIP("apply");
  window_->focus();
  EXPECT_GE(wait_for_one_of(headless_pictures(apply::apply_main, "", kApplyTicks), "the form"), 0);
  close_window();
  EXPECT_EQ(program_->wait_exit(10s), 0) << program_->standard_error();
  EXPECT_EQ(program_->standard_output(), "info NOT saved!\r\n");
}

TEST_P(RealWindowClose, OnApplysClosingScreenSavesTheFile) {
  START_OR_SKIP("apply");
  window_->focus();
  const std::string script = type_form_to_closing_screen();
  ASSERT_GE(wait_for_one_of(headless_pictures(apply::apply_main, script, kApplyTicks),
                            "the closing screen"),
            0);
  close_window();
  EXPECT_EQ(program_->wait_exit(10s), 0) << program_->standard_error();
  EXPECT_EQ(program_->standard_output(), "Info saved!\r\n");

  TempDir headless_dir;
  const HeadlessRun run =
      run_script(apply::apply_main, script + "close\n", headless_in(headless_dir.path()));
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(directory_.read("zed.APP"), headless_dir.read("zed.APP"));
  EXPECT_FALSE(headless_dir.read("zed.APP").empty());
}

INSTANTIATE_TEST_SUITE_P(, RealWindowClose, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) {
                           return param.param ? "DestroyedByAnotherClient" : "CloseButton";
                         });

// A file apply cannot create: its runtime error as ever, and beside it the full path and
// the reason on standard error and, since standard error is no terminal here, in a
// message box once the program has ended.
// A FIFO at the name would have held the window, its close and its signals in the open.
struct PlantedName {
  const char* name;
  bool fifo;
  const char* reason;
};

class RealWindowRefusedFile : public RealWindow, public testing::WithParamInterface<PlantedName> {};

TEST_P(RealWindowRefusedFile, AFileThatCannotBeCreatedIsNamedWithItsReason) {
  START_OR_SKIP("apply");
  const fs::path planted = directory_.path() / "zed.APP";
  if (GetParam().fifo) {
    ASSERT_EQ(::mkfifo(planted.c_str(), 0600), 0);
  } else {
    fs::create_directory(planted);
  }
  window_->focus();
  const std::string script = type_form_to_closing_screen();
  ASSERT_GE(wait_for_one_of(headless_pictures(apply::apply_main, script, kApplyTicks),
                            "the closing screen"),
            0);
  tap_key(display(), "q");
  const std::unique_ptr<XWindow> box =
      XWindow::find(display(), "vorkelan apply: file not saved", 10s);
  ASSERT_TRUE(box) << program_->standard_error();
  box->request_close();
  EXPECT_EQ(program_->wait_exit(10s), 5) << program_->standard_error();
  EXPECT_EQ(program_->standard_output().substr(0, 18), "Runtime error 005 ");
  const std::string path = fs::canonical(directory_.path()).string() + "/zed.APP";
  EXPECT_NE(program_->standard_error().find("apply: cannot create " + path + ": " +
                                            GetParam().reason + "\n"),
            std::string::npos)
      << program_->standard_error();
}

INSTANTIATE_TEST_SUITE_P(
    , RealWindowRefusedFile,
    testing::Values(PlantedName{"Directory", false, "Is a directory"},
                    PlantedName{"Fifo", true,
                                "it is not a regular file (a FIFO, a device or a socket)"}),
    [](const testing::TestParamInfo<PlantedName>& param) { return param.param.name; });

// Full screen and back, with the picture whole each time: by the window manager where one
// runs, by the window itself where none does.
class RealWindowFullScreen : public RealWindow, public testing::WithParamInterface<bool> {};

TEST_P(RealWindowFullScreen, AltEnterTogglesFullScreenAndBackWithThePictureWhole) {
  START_OR_SKIP("info", GetParam());
  window_->focus();
  const std::vector<vpc::Picture> page = headless_pictures(info::info_main, "wait 2\n", kInfoTicks);
  EXPECT_GE(wait_for_one_of(page, "the first page in the window"), 0);

  alt_enter();
  wait_for_size(kScreenWidth, kScreenHeight);
  EXPECT_GE(wait_for_one_of(page, "the first page in full screen"), 0);

  window_->focus();
  alt_enter();
  wait_for_size(kWindowWidth, kWindowHeight);
  EXPECT_GE(wait_for_one_of(page, "the first page in the window again"), 0);
}

INSTANTIATE_TEST_SUITE_P(, RealWindowFullScreen, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) {
                           return param.param ? "WithWindowManager" : "WithoutWindowManager";
                         });

}  // namespace
