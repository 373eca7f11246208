#pragma once
// A real X display for tests of the window programs: a private Xvfb on a free display
// (optionally with a window manager), the programs run on it as child processes, and an
// X client that finds their windows, types into them through XTest and captures them.
#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/test_support.h"

// A child process, killed at scope end if it still runs.
class ChildProcess {
 public:
  // Runs argv[0] (a path or a name on PATH) in `directory` with DISPLAY set, its standard
  // output and standard error into files in `log_directory`, named after `log_name`.
  ChildProcess(const std::vector<std::string>& argv, const std::string& display,
               const std::filesystem::path& directory, const std::filesystem::path& log_directory,
               const std::string& log_name);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // Waits for the exit; its status, or -1 when it did not exit within the time or died
  // of a signal.
  int wait_exit(std::chrono::milliseconds limit);
  bool running();
  void signal(int number) const;
  std::string standard_output() const;
  std::string standard_error() const;

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::filesystem::path out_, err_;
};

// Xvfb on a display it picked itself, stopped at scope end.
class XServer {
 public:
  // Starts Xvfb with one screen of this size at 24 bits; nullptr with the reason when it
  // cannot start. With a window manager, also starts openbox and waits until it runs.
  static std::unique_ptr<XServer> start(int width, int height, bool window_manager,
                                        std::string* why_not);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& display_name() const { return name_; }
  ::Display* display() const { return display_; }
  // Ends Xvfb at once (SIGKILL), as a crash would; the test's own connection goes with it.
  void kill();

 private:
  XServer() = default;

  pid_t server_ = -1;
  std::string name_;
  ::Display* display_ = nullptr;
  std::unique_ptr<ChildProcess> window_manager_;
  TempDir logs_;  // Xvfb's and openbox's standard output and error
};

// The picture of a window as 8-bit RGB, row-major.
struct Capture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* at(int x, int y) const {
    return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
  }
};

// An X client's view of one program's window.
class XWindow {
 public:
  // Waits until a viewable window of this title exists.
  static std::unique_ptr<XWindow> find(::Display* display, const std::string& title,
                                       std::chrono::milliseconds limit);

  ::Window window() const { return window_; }
  void focus();  // gives it the keyboard focus and puts the pointer over it
  Capture capture();
  void size(int* width, int* height);
  // Asks the window to close, as a window manager's close button does.
  void request_close();
  // Destroys the window from this client, as `xdotool windowclose` does.
  void destroy();

 private:
  ::Display* display_ = nullptr;
  ::Window window_ = 0;
};

// Keys through XTest, by X key symbol names ("a", "Return", "Control_L", "F5").
void press_key(::Display* display, const char* keysym, bool down);
void tap_key(::Display* display, const char* keysym);
// Taps each character of lowercase letters, digits and spaces, and '\n' as Enter, all at
// once.
void type_text(::Display* display, const std::string& text);
// Moves the focus to a window of the test's own, which the program's window loses.
::Window take_focus_away(::Display* display);

// An X client that owns a selection (CLIPBOARD or PRIMARY) with this text and hands it to
// whoever asks, as UTF8_STRING, while serve_for runs.
class SelectionOwner {
 public:
  SelectionOwner(const std::string& display_name, const char* selection, std::string text);
  ~SelectionOwner();
  SelectionOwner(const SelectionOwner&) = delete;
  SelectionOwner& operator=(const SelectionOwner&) = delete;

  bool owns() const { return owns_; }
  // Answers requests for this long; how many it answered with the text.
  int serve_for(std::chrono::milliseconds time);

 private:
  ::Display* display_ = nullptr;
  ::Window window_ = 0;
  Atom selection_ = 0;
  std::string text_;
  bool owns_ = false;
};

// A click of a mouse button over the middle of a window.
void click_button(::Display* display, ::Window window, unsigned int button);
