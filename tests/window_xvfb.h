#pragma once
// A private X server for tests of the real window programs: Xvfb on a display number it
// picks itself (-displayfd), a client connection to it, and the window programs started
// on it as a user starts them.
#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

class XvfbServer {
 public:
  // Starts Xvfb with one screen of this size; ready() says whether it came up, and why
  // not in failure().
  XvfbServer(int width, int height);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool ready() const { return display_ != nullptr; }
  const std::string& failure() const { return failure_; }
  const std::string& name() const { return name_; }  // ":N"
  ::Display* display() const { return display_; }

  // Ends the server at once (SIGKILL), as a crash would; the test's own connection goes.
  void kill();

  // The first top-level window that is shown, waiting for it up to `timeout`; 0 if none.
  ::Window wait_for_window(std::chrono::milliseconds timeout) const;
  // Gives the keyboard's focus to this window, as a click would.
  void focus(::Window window) const;
  // Taps each character (lower-case letters, digits) and '\n' as Enter, through XTest into
  // the window that has the focus, a few milliseconds apart.
  void type(const std::string& text) const;

 private:
  pid_t pid_ = -1;
  ::Display* display_ = nullptr;
  std::string name_;
  std::string failure_;
};

// A program started on a display with arguments, in a directory, its standard output and
// standard error in files there.
class StartedProgram {
 public:
  StartedProgram(const std::string& path, const std::vector<std::string>& arguments,
                 const std::string& display, const std::filesystem::path& directory);
  ~StartedProgram();
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  void signal(int number) const;
  // The exit status once it ends within `timeout`: -1 if it did not end (it is then
  // killed), -2 if a signal ended it.
  int wait(std::chrono::milliseconds timeout);
  std::string standard_output() const;
  std::string standard_error() const;

 private:
  pid_t pid_ = -1;
  std::filesystem::path directory_;
};
