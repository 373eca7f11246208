/*
 * Runs Xvfb and the programs under test as child processes, and drives the server through a client
 * connection of its own. The server's constructor goes through fork, a display number read from a
 * pipe, connection and a check for XTest; a failure at any step leaves a reason and no connection,
 * so the other calls need a successful start first. A started program gets the server's name as
 * DISPLAY and leaves its output in files. In both classes a pid of -1 means there is no child left
 * to signal or reap.
 */
#include "tests/window_xvfb.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Whether the child ended within the timeout; its status in *status.
bool reap(pid_t pid, std::chrono::milliseconds timeout, int* status) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Looked at before the deadline, so a timeout of 0 still notices a child that has already
    // ended.
    if (waitpid(pid, status, WNOHANG) == pid) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(10ms);
  }
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Xlib's default handler ends the process on a protocol error; with this one the failed call just
// returns its zero status.
int ignore_x_errors(::Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

XvfbServer::XvfbServer(int width, int height) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) {
    failure_ = "no pipe";
    return;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The write end stays open across exec, so its number can be handed to Xvfb as text.
  const std::string fd = std::to_string(pipe_fds[1]);
  pid_ = fork();
  if (pid_ == 0) {
    close(pipe_fds[0]);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Unless the parent drops its own write end, read() would never report end of file when Xvfb
  // dies early, and the loop below would run its full 10 seconds.
  close(pipe_fds[1]);
  if (pid_ < 0) {
    close(pipe_fds[0]);
    failure_ = "cannot fork";
    return;
  }
  // Xvfb writes its display number once it accepts connections.
  std::string number;
  pollfd readable{pipe_fds[0], POLLIN, 0};
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
    // Waiting in slices of 100 ms lets the loop check its deadline even when nothing arrives.
    if (poll(&readable, 1, 100) <= 0) continue;
    char c;
    if (read(pipe_fds[0], &c, 1) != 1) break;
    number += c;
  }
  close(pipe_fds[0]);
  if (number.find('\n') == std::string::npos) {
    failure_ = "Xvfb did not start (is Debian's xvfb installed?)";
    kill();
    return;
  }
  // "7\n" read from the pipe becomes ":7".
  name_ = ":" + number.substr(0, number.find('\n'));
  display_ = XOpenDisplay(name_.c_str());
  if (display_ == nullptr) {
    failure_ = "cannot connect to Xvfb on " + name_;
    kill();
    return;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
    failure_ = "Xvfb has no XTest extension";
    XCloseDisplay(display_);
    display_ = nullptr;
    kill();
  }
}

XvfbServer::~XvfbServer() {
  // Must come before kill(), which clears the pointer without closing the connection.
  if (display_ != nullptr) XCloseDisplay(display_);
  kill();
}

void XvfbServer::kill() {
  // Makes a second call harmless, and keeps -1 away from ::kill, where it would address every
  // process it may signal.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  // The connection is dead now; it must not be used again, nor closed.
  display_ = nullptr;
}

::Window XvfbServer::wait_for_window(std::chrono::milliseconds timeout) const {
  XSetErrorHandler(ignore_x_errors);  // a window may go while it is looked at
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    ::Window shown = 0;
    // Children come in stacking order, bottom first, so of several shown windows the lowest is
    // returned.
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count && shown == 0; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, children[i], &attributes) &&
            attributes.map_state == IsViewable && attributes.c_class == InputOutput)
          shown = children[i];
      }
      if (children != nullptr) XFree(children);
    }
    if (shown != 0) return shown;
    std::this_thread::sleep_for(20ms);
  }
  return 0;
}

void XvfbServer::focus(::Window window) const {
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  // The round trip ensures the server has handled the focus request before any typing follows.
  XSync(display_, False);
}

void XvfbServer::type(const std::string& text) const {
  for (const char c : text) {
    // Latin-1 keysyms equal their character codes: 'a' is 0x61 in both. No Shift is pressed, so
    // 'A' would arrive as 'a'.
    const KeySym sym = c == '\n' ? XK_Return : static_cast<KeySym>(static_cast<unsigned char>(c));
    const KeyCode code = XKeysymToKeycode(display_, sym);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    // Sends the press now; left in Xlib's buffer, it would reach the server together with the
    // release.
    XFlush(display_);
    std::this_thread::sleep_for(15ms);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XFlush(display_);
    std::this_thread::sleep_for(15ms);
  }
  XSync(display_, False);
}

StartedProgram::StartedProgram(const std::string& path, const std::vector<std::string>& arguments,
                               const std::string& display, const std::filesystem::path& directory)
    : directory_(directory) {
  pid_ = fork();
  if (pid_ != 0) return;
  // Comes before the opens and execv, so the output files land in this directory and a relative
  // program path is resolved from it.
  if (chdir(directory.c_str()) != 0) _exit(126);
  const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  setenv("DISPLAY", display.c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
  // In a sanitizer build, the leaks at exit of SDL's libraries (D-Bus), and of the SDL
  // state a lost display leaves on purpose, are not the program's; the headless and unit
  // tests look for the program's own.
  const char* asan = std::getenv("ASAN_OPTIONS");
  // Appended last to override an earlier setting: "verbosity=1" becomes
  // "verbosity=1:detect_leaks=0".
  setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(path.c_str(), argv.data());
  _exit(127);
}

StartedProgram::~StartedProgram() {
  // Looks once, then kills and reaps a program that is still running.
  if (pid_ > 0) wait(0ms);
}

void StartedProgram::signal(int number) const {
  if (pid_ > 0) ::kill(pid_, number);
}

int StartedProgram::wait(std::chrono::milliseconds timeout) {
  if (pid_ <= 0) return -1;
  int status = 0;
  if (!reap(pid_, timeout, &status)) {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return -1;
  }
  pid_ = -1;
  // exit(3) gives 3, while death by SIGSEGV gives -2.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

std::string StartedProgram::standard_output() const {
  return read_file(directory_ / "stdout.txt");
}

std::string StartedProgram::standard_error() const {
  return read_file(directory_ / "stderr.txt");
}
