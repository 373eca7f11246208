// The window programs' life as a user meets it: their command line, and the ways a window
// can be closed without its close button (SIGHUP, the display going away), each of which
// must end the program as the close button does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/real_window/x_session.h"
#include "tests/support/apply_test_support.h"
#include "tests/support/spawned_process.h"
#include "tests/support/test_support.h"

namespace {

using namespace std::chrono_literals;

const Answers kAnswers = {"a1", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};

// The twelve answers, then yes to "Is that mess right?" and to the save question: apply
// then shows its closing screen and waits for a key before it writes "A1.APP".
std::string form_to_closing_screen() {
  std::string keys;
  for (const std::string& answer : kAnswers) keys += answer + "\n";
  return keys + "y\ny\n";
}

std::vector<std::string> program_and(const char* program,
                                     const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return argv;
}

int count_lines(const std::string& text) {
  int lines = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
    ++lines;
  return lines;
}

TEST(WindowCommandLine, HelpVersionAndRefusals) {
  struct Case {
    const char* program;
    std::vector<std::string> arguments;
    int status;
    const char* in_output;  // on standard output
    const char* in_errors;  // on standard error
  };
  const Case cases[] = {
      {VORKELAN_APPLY, {"--help"}, 0, "--fullscreen", ""},
      {VORKELAN_INFO, {"--help", "--bogus"}, 0, "Usage: info", ""},
      {VORKELAN_APPLY, {"--version"}, 0, "apply (vorkelan) " VORKELAN_VERSION "\n", ""},
      {VORKELAN_INFO, {"--version"}, 0, "info (vorkelan) " VORKELAN_VERSION "\n", ""},
      {VORKELAN_APPLY, {"--bogus"}, 2, "", "unknown option '--bogus'"},
      {VORKELAN_INFO, {"--fullscreen", "page2"}, 2, "", "no arguments are taken, not 'page2'"},
  };
  for (const Case& c : cases) {
    TempDir directory;
    // No display: none of these may need one.
    ChildProcess program(program_and(c.program, c.arguments), ":none", directory.path(),
                         directory.path(), "program");
    const int status = program.wait_exit(10s);
    const std::string what = std::string(c.program) + " " + c.arguments.front();
    EXPECT_EQ(status, c.status) << what;
    EXPECT_NE(program.standard_output().find(c.in_output), std::string::npos)
        << what << ": " << program.standard_output();
    EXPECT_NE(program.standard_error().find(c.in_errors), std::string::npos)
        << what << ": " << program.standard_error();
    if (c.status != 0) {
      EXPECT_EQ(program.standard_output(), "") << what;
    }
  }
}

TEST(WindowCommandLine, HelpOrVersionThatCannotBeWrittenIsAnError) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) GTEST_SKIP() << "no /dev/full here";
  const std::vector<std::vector<std::string>> commands = {
      {VORKELAN_APPLY, "--help"}, {VORKELAN_APPLY, "--version"}, {VORKELAN_INFO, "--help"}};
  for (const std::vector<std::string>& command : commands) {
    SpawnOptions options;
    options.descriptors = {SpawnOptions::kInherit, full, SpawnOptions::kCapture};
    const SpawnedRun run = spawn_program(command, options);
    EXPECT_EQ(run.status, 1) << command[1] << ": " << run.output;
    EXPECT_NE(run.output.find("cannot write to standard output: No space left on device"),
              std::string::npos)
        << command[1] << ": " << run.output;
  }
  ::close(full);
}

// With no display at all, the one line that says so and what to use instead, alone.
TEST(WindowCommandLine, WithNoDisplayOurMessageStandsAlone) {
  // As on a console with no session: no runtime directory for Wayland either.
  ::unsetenv("XDG_RUNTIME_DIR");
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("SDL_VIDEODRIVER");
  ::unsetenv("DISPLAY");
  const SpawnedRun run = spawn_program({VORKELAN_APPLY});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output,
            "cannot open a window: no display was found; the headless runner build/bin/headless "
            "works without a display\n");
}

// A private X server for one case; the test is skipped where none can start.
#define START_XVFB(server)                                                                     \
  std::string server##_why_not;                                                                \
  const std::unique_ptr<XServer> server = XServer::start(1024, 768, false, &server##_why_not); \
  if (!server) GTEST_SKIP() << "no X server for the window's tests: " << server##_why_not

// A program of the window on the server, its logs beside its files in `directory`.
std::unique_ptr<ChildProcess> start_on(const XServer& server, const char* program,
                                       const std::vector<std::string>& arguments,
                                       const TempDir& directory) {
  return std::make_unique<ChildProcess>(program_and(program, arguments), server.display_name(),
                                        directory.path(), directory.path(), "program");
}

std::unique_ptr<XWindow> shown_window(const XServer& server, const char* title,
                                      const ChildProcess& program) {
  std::unique_ptr<XWindow> window = XWindow::find(server.display(), title, 10s);
  EXPECT_TRUE(window) << "no window appeared: " << program.standard_error();
  if (window) window->focus();
  return window;
}

// Each key on its own, a few milliseconds apart, as a user types.
void type_keys(const XServer& server, const std::string& keys) {
  for (const char c : keys) {
    type_text(server.display(), std::string(1, c));
    std::this_thread::sleep_for(30ms);
  }
  XSync(server.display(), False);
}

// A signal to end and a lost display are each a close of the window: on apply's closing
// screen the close is the awaited key, and the answers are saved; on the form it leaves
// without a file.
TEST(WindowUnderXvfb, SignalsAndLostDisplayCloseApplyAsItsCloseButtonDoes) {
  constexpr int kLoseDisplay = 0;
  struct Case {
    const char* what;
    std::string keys;
    int signal;  // or kLoseDisplay
    const char* console;
    bool saved;
  };
  const Case cases[] = {
      {"SIGHUP on the closing screen", form_to_closing_screen(), SIGHUP, "Info saved!\r\n", true},
      {"SIGTERM on the closing screen", form_to_closing_screen(), SIGTERM, "Info saved!\r\n", true},
      {"SIGINT on the closing screen", form_to_closing_screen(), SIGINT, "Info saved!\r\n", true},
      {"display lost on the closing screen", form_to_closing_screen(), kLoseDisplay,
       "Info saved!\r\n", true},
      {"SIGHUP on the form", "a1\nb\n", SIGHUP, "info NOT saved!\r\n", false},
      {"display lost on the form", "a1\nb\n", kLoseDisplay, "info NOT saved!\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    START_XVFB(server);
    TempDir directory;
    const auto program = start_on(*server, VORKELAN_APPLY, {}, directory);
    if (!shown_window(*server, "vorkelan apply", *program)) continue;
    type_keys(*server, c.keys);
    std::this_thread::sleep_for(1s);  // the program takes the last key and draws
    ASSERT_FALSE(std::filesystem::exists(directory.path() / "a1.APP"))
        << "the file comes only after the closing screen's key";
    if (c.signal == kLoseDisplay) {
      server->kill();
    } else {
      program->signal(c.signal);
    }
    EXPECT_EQ(program->wait_exit(10s), 0) << program->standard_error();
    EXPECT_EQ(program->standard_output(), c.console);
    EXPECT_EQ(std::filesystem::exists(directory.path() / "a1.APP"), c.saved);
    if (c.saved) {
      EXPECT_EQ(directory.read("a1.APP"), expected_app_file(kAnswers));
    }
    if (c.signal == kLoseDisplay) {
      EXPECT_NE(program->standard_error().find("the display was lost"), std::string::npos)
          << program->standard_error();
    }
  }
}

// info, which installs no handler of its own but the window's close, leaves as with Esc.
TEST(WindowUnderXvfb, LostDisplayEndsInfoAsEscDoes) {
  START_XVFB(server);
  TempDir directory;
  const auto program = start_on(*server, VORKELAN_INFO, {}, directory);
  if (!shown_window(*server, "vorkelan info", *program)) return;
  std::this_thread::sleep_for(300ms);
  server->kill();
  EXPECT_EQ(program->wait_exit(10s), 0) << program->standard_error();
  EXPECT_EQ(count_lines(program->standard_output()), 2) << program->standard_output();
}

TEST(WindowUnderXvfb, FullscreenOptionStartsCoveringTheScreen) {
  struct Case {
    std::vector<std::string> arguments;
    int width, height;
  };
  const Case cases[] = {{{}, 960, 720}, {{"--fullscreen"}, 1024, 768}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "no options" : c.arguments.front());
    START_XVFB(server);
    TempDir directory;
    const auto program = start_on(*server, VORKELAN_INFO, c.arguments, directory);
    const std::unique_ptr<XWindow> window = shown_window(*server, "vorkelan info", *program);
    if (!window) continue;
    std::this_thread::sleep_for(500ms);
    int width = 0, height = 0;
    window->size(&width, &height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    program->signal(SIGTERM);
    EXPECT_EQ(program->wait_exit(10s), 0) << program->standard_error();
  }
}

// Memory that runs out at whichever point a limit puts it, before the window, inside it or
// in its work: a clear line and a status, never an abort. The limits rise from where apply
// cannot even load until it runs; a run that gets its window is closed by SIGTERM.
TEST(WindowUnderXvfb, RunningOutOfMemoryEndsWith123OrNoWindowNeverAnAbort) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer needs more address space than this";
  START_XVFB(server);
  ::setenv("DISPLAY", server->display_name().c_str(), 1);
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  int out_of_memory = 0;
  bool ran = false;
  for (rlim_t kilobytes = 20000; kilobytes <= 80000 && !ran; kilobytes += 100) {
    TempDir directory;
    SpawnOptions options;
    options.directory = directory.path();
    options.address_space_limit = kilobytes * 1024;
    const SpawnedRun run =
        spawn_program({"/usr/bin/timeout", "-s", "TERM", "2", VORKELAN_APPLY}, options);
    const std::string what = std::to_string(kilobytes) + " kB: " + run.output;
    ran = run.status == 124;  // the window opened, and the signal closed it
    if (ran || run.output.find("error while loading shared libraries") != std::string::npos)
      continue;
    // No window: ours, or Xlib's own word when its connection cannot get memory.
    if (run.output.find("cannot open a window") != std::string::npos ||
        run.output.find("XIO:  fatal IO error 12 (Cannot allocate memory)") != std::string::npos) {
      EXPECT_EQ(run.status, 1) << what;
      continue;
    }
    EXPECT_EQ(run.status, 123) << what;
    EXPECT_NE(run.output.find("apply: out of memory; stopped\n"), std::string::npos) << what;
    ++out_of_memory;
  }
  EXPECT_TRUE(ran) << "apply never got its window";
  EXPECT_GT(out_of_memory, 0) << "no limit ran apply out of memory";
}

}  // namespace
