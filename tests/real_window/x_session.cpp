/*
 * Runs real programs against a private Xvfb display and drives them as a user would, with keys,
 * clicks, focus changes, close requests and a selection. XServer::start comes first, because the
 * display name and connection it sets up are what the child processes, window lookups and input
 * functions work on. Processes are started with fork and exec, write their output to log files,
 * and are watched by polling waitpid. Windows are found by title, also by polling, since X clients
 * and the window manager act in their own time. Waits for an outcome have a time limit, so a
 * program that hangs gives a failure result instead of blocking the test.
 */
#include "tests/real_window/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// In a forked child: the files for standard output and error, /dev/null for input.
void redirect_standard_files(const fs::path& out, const fs::path& err) {
  // All three are opened before any is put in place. A failure ends the child with _exit, not
  // exit, so that the parent's exit handlers and unflushed stream buffers, copied by fork, do not
  // run a second time. The parent sees it as exit status 126.
  const int in = open("/dev/null", O_RDONLY);
  const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || o < 0 || e < 0) _exit(126);
  dup2(in, 0);
  dup2(o, 1);
  dup2(e, 2);
}

// Asked before forking, so that a missing program is reported by name and not as a child that died
// early. Empty PATH entries are skipped.
bool program_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
  return false;
}

// Stops a child: SIGTERM, then SIGKILL if it lingers.
void stop(pid_t pid) {
  // Zero or a negative pid would make kill address a whole process group, or every process it may
  // signal.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  // 200 tries 10 ms apart give the child about 2 seconds to end by itself.
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(10ms);
  }
  // SIGKILL cannot be caught or ignored, so the blocking waitpid below returns, and no zombie is
  // left.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Openbox names its check window on the root early in its start, before it takes the
// windows it is asked to map: a map request in between can be dropped, and the window is
// never shown. A window of the test's own, mapped until openbox frames it, shows that it
// is ready; `alive` says whether the window manager still runs.
bool window_manager_manages_windows(::Display* display, std::chrono::steady_clock::time_point end,
                                    const std::function<bool()>& alive) {
  const ::Window root = DefaultRootWindow(display);
  const ::Window probe = XCreateSimpleWindow(display, root, 0, 0, 16, 16, 0, 0, 0);
  bool framed = false;
  while (!framed && std::chrono::steady_clock::now() < end && alive()) {
    // Asked again in each round, because an earlier request may have been dropped. A round looks
    // up to 25 times, 20 ms apart, so it lasts about half a second before the deadline and `alive`
    // are checked again.
    XMapWindow(display, probe);
    XSync(display, False);
    for (int i = 0; i < 25 && !framed; ++i) {
      ::Window up = 0, top = 0;
      ::Window* children = nullptr;
      unsigned int count = 0;
      // The probe starts as a child of the root. Framing gives it another parent, so any parent
      // but the root means that it is managed.
      if (XQueryTree(display, probe, &top, &up, &children, &count) != 0) framed = up != root;
      if (children != nullptr) XFree(children);
      if (!framed) std::this_thread::sleep_for(20ms);
    }
  }
  XDestroyWindow(display, probe);
  XSync(display, False);
  return framed;
}

// By WM_NAME, or by _NET_WM_NAME where a client sets its title only as UTF-8 (SDL's
// message boxes do).
bool has_title(::Display* display, ::Window window, const std::string& title) {
  char* name = nullptr;
  // Where WM_NAME exists it decides alone: a mismatch returns false without a look at
  // _NET_WM_NAME.
  if (XFetchName(display, window, &name) != 0 && name != nullptr) {
    const bool same = title == name;
    XFree(name);
    return same;
  }
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* utf8 = nullptr;
  // The length is counted in units of 32 bits, so 1024 reads at most 4096 bytes of title.
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024,
                         False, XInternAtom(display, "UTF8_STRING", False), &type, &format, &count,
                         &after, &utf8) != Success ||
      utf8 == nullptr)
    return false;
  const bool same = format == 8 && title == std::string(reinterpret_cast<char*>(utf8), count);
  XFree(utf8);
  return same;
}

::Window find_titled(::Display* display, ::Window parent, const std::string& title) {
  ::Window root = 0, up = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  // Searches depth first below `parent`, whose own title is not tested. Recursion is needed
  // because a window manager puts client windows inside its frames. A window that vanished during
  // the search fails the query and counts as having no match.
  if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return 0;
  ::Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    if (has_title(display, children[i], title))
      found = children[i];
    else
      found = find_titled(display, children[i], title);
  }
  if (children != nullptr) XFree(children);
  return found;
}

// IsViewable requires that the ancestors are mapped too, so a mapped window inside an unmapped
// frame does not pass.
bool viewable(::Display* display, ::Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

// Windows come and go while the test looks at them (a window manager's frames): a request
// about one that has gone is no failure of the test.
int ignore_x_error(::Display*, XErrorEvent*) {
  // Xlib ignores the returned value. Its default handler would end the test process.
  return 0;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& display,
                           const fs::path& directory, const fs::path& log_directory,
                           const std::string& log_name)
    : out_(log_directory / (log_name + ".out")), err_(log_directory / (log_name + ".err")) {
  pid_ = fork();
  // The parent returns here without knowing whether the program could be started; that shows later
  // as exit status 126 or 127. A failed fork also returns here, with pid_ at -1, which the other
  // methods treat as no child.
  if (pid_ != 0) return;
  // Done before chdir, so that a relative log directory means the same path as in the parent.
  redirect_standard_files(out_, err_);
  if (chdir(directory.c_str()) != 0) _exit(126);
  // From here on the environment changes are made in the child alone; the test process keeps its
  // own.
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);  // never a headless driver, never Wayland
  unsetenv("WAYLAND_DISPLAY");
  // In a sanitizer build, the leaks at exit of SDL's libraries (D-Bus, the GL driver) are
  // not the program's; the headless and unit tests look for the program's own.
  const char* asan = std::getenv("ASAN_OPTIONS");
  // Appended last, because a later option overrides an earlier one: "detect_leaks=1" becomes
  // "detect_leaks=1:detect_leaks=0".
  setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

ChildProcess::~ChildProcess() {
  // Once reaped, the pid may belong to an unrelated process, so it must not be signalled.
  if (pid_ > 0 && !reaped_) stop(pid_);
}

// The exit status can be collected once. The result is -1 on a timeout, on death by a signal,
// without a child, and also when an earlier call here or to running() has already reaped it. The
// child is checked before the deadline, so even a limit of zero looks once.
int ChildProcess::wait_exit(std::chrono::milliseconds limit) {
  if (pid_ <= 0 || reaped_) return -1;
  const auto end = std::chrono::steady_clock::now() + limit;
  while (true) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      reaped_ = true;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (std::chrono::steady_clock::now() >= end) return -1;
    std::this_thread::sleep_for(10ms);
  }
}

// Not a mere query: it reaps a child that has ended, and its exit status is then lost to
// wait_exit.
bool ChildProcess::running() {
  if (pid_ <= 0 || reaped_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) reaped_ = true;
  return !reaped_;
}

void ChildProcess::signal(int number) const {
  if (pid_ > 0 && !reaped_) ::kill(pid_, number);
}

// Reads the log file anew on each call, so while the child runs it gives what has been written so
// far.
std::string ChildProcess::standard_output() const {
  return read_text(out_);
}

std::string ChildProcess::standard_error() const {
  return read_text(err_);
}

// On failure returns null with the reason in `why_not`, which must not be null. Early returns need
// no cleanup of their own for processes or the connection: the destructor of `server` stops
// whatever had been started.
std::unique_ptr<XServer> XServer::start(int width, int height, bool window_manager,
                                        std::string* why_not) {
  if (!program_on_path("Xvfb")) {
    *why_not = "no Xvfb on PATH (Debian's package xvfb)";
    return nullptr;
  }
  if (window_manager && !program_on_path("openbox")) {
    *why_not = "no openbox on PATH (Debian's package openbox), the window manager of this test";
    return nullptr;
  }
  std::unique_ptr<XServer> server(new XServer);
  int ready[2];
  if (pipe(ready) != 0) {
    *why_not = "no pipe for Xvfb";
    return nullptr;
  }
  server->server_ = fork();
  if (server->server_ == 0) {
    close(ready[0]);
    redirect_standard_files(server->logs_.path() / "xvfb.out", server->logs_.path() / "xvfb.err");
    const std::string fd = std::to_string(ready[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // With -displayfd Xvfb picks a free display itself and writes its number to the pipe, so
    // parallel runs do not collide. -noreset keeps the server from resetting when its last client
    // leaves. For 800 by 600 the screen argument is "800x600x24".
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // While the parent held the writing end, read would never report end of file, and a dead Xvfb
  // would be noticed only after the full 20 seconds.
  close(ready[1]);
  // Xvfb writes its display number once it accepts clients.
  std::string number;
  pollfd p{ready[0], POLLIN, 0};
  const auto end = std::chrono::steady_clock::now() + 20s;
  // A read may bring only part of the number; the newline marks it as complete. The poll of 100 ms
  // lets the deadline be checked while nothing arrives.
  while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[32];
    const ssize_t n = read(ready[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<size_t>(n));
  }
  close(ready[0]);
  if (number.find('\n') == std::string::npos) {
    *why_not = "Xvfb did not start: " + read_text(server->logs_.path() / "xvfb.err");
    return nullptr;
  }
  // "99\n" becomes ":99".
  server->name_ = ":" + number.substr(0, number.find('\n'));
  // The handler holds for the whole process, so for every connection opened in it.
  XSetErrorHandler(ignore_x_error);
  server->display_ = XOpenDisplay(server->name_.c_str());
  if (server->display_ == nullptr) {
    *why_not = "cannot connect to Xvfb on " + server->name_;
    return nullptr;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  // The key and button functions below send their events through XTest.
  if (!XTestQueryExtension(server->display_, &event, &error, &major, &minor)) {
    *why_not = "Xvfb has no XTest extension";
    return nullptr;
  }
  if (window_manager) {
    server->window_manager_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"openbox", "--sm-disable"}, server->name_, server->logs_.path(),
        server->logs_.path(), "openbox");
    ChildProcess& openbox = *server->window_manager_;
    if (!window_manager_manages_windows(server->display_, std::chrono::steady_clock::now() + 20s,
                                        [&openbox] { return openbox.running(); })) {
      *why_not = "openbox did not start: " + openbox.standard_error();
      return nullptr;
    }
  }
  return server;
}

// Lets a test see how a program copes with the loss of its server. Setting server_ to -1 makes a
// second call and the destructor's stop do nothing. Using the dead connection would reach Xlib's
// I/O error handler, which by default exits the process.
void XServer::kill() {
  if (server_ <= 0) return;
  ::kill(server_, SIGKILL);
  waitpid(server_, nullptr, 0);
  server_ = -1;
  // The connection is dead now; it must not be used again, nor closed.
  display_ = nullptr;
}

XServer::~XServer() {
  // The window manager goes first, while its server still runs, then the test's connection, and
  // the server last.
  window_manager_.reset();
  if (display_ != nullptr) XCloseDisplay(display_);
  stop(server_);
}

// The result borrows `display` and must not be used after that connection is closed. Null means
// that no viewable window had the title in time.
std::unique_ptr<XWindow> XWindow::find(::Display* display, const std::string& title,
                                       std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    XSync(display, False);
    const ::Window window = find_titled(display, DefaultRootWindow(display), title);
    // Having the title is not enough: setting the focus and reading the image both fail on a
    // window that is not viewable.
    if (window != 0 && viewable(display, window)) {
      auto found = std::unique_ptr<XWindow>(new XWindow);
      found->display_ = display;
      found->window_ = window;
      return found;
    }
    std::this_thread::sleep_for(20ms);
  }
  return nullptr;
}

void XWindow::focus() {
  int width = 0, height = 0;
  size(&width, &height);
  // The target is relative to window_: in a window of 640 by 480 the pointer goes to 320, 240.
  XWarpPointer(display_, None, window_, 0, 0, 0, 0, width / 2, height / 2);
  XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

void XWindow::size(int* width, int* height) {
  // Zeroed so that a failed query gives 0 by 0 and not stray values.
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window_, &attributes);
  *width = attributes.width;
  *height = attributes.height;
}

// Gives three bytes per pixel, red, green, blue, in rows from the top. Pixel (x, y) starts at (y *
// width + x) * 3: at width 640, pixel (2, 1) is at 1926.
Capture XWindow::capture() {
  Capture c;
  size(&c.width, &c.height);
  XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(c.width),
                            static_cast<unsigned>(c.height), AllPlanes, ZPixmap);
  // A failed request passes through ignore_x_error and ends up here as a null image. The capture
  // returned is empty, without the size read above.
  if (image == nullptr) return {};
  c.rgb.resize(static_cast<size_t>(c.width) * static_cast<size_t>(c.height) * 3);
  // Shifts the mask down to bit 0 and the pixel with it. With mask 0xff00, pixel 0x123456 is
  // shifted by 8 to 0x1234, and masking with 0xff leaves 0x34. A zero mask gives 0.
  const auto channel = [](unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
      mask >>= 1;
      ++shift;
    }
    return static_cast<uint8_t>((pixel >> shift) & mask);
  };
  uint8_t* out = c.rgb.data();
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      *out++ = channel(pixel, image->red_mask);
      *out++ = channel(pixel, image->green_mask);
      *out++ = channel(pixel, image->blue_mask);
    }
  }
  XDestroyImage(image);
  return c;
}

// Sends the message a window manager sends when the user clicks the close button. The program
// decides what to do with it, so the window may still exist on return.
void XWindow::request_close() {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window.
  XSendEvent(display_, window_, False, NoEventMask, &event);
  XSync(display_, False);
}

// Removes the window on the server without asking its program, unlike request_close. window_ then
// names nothing, so this object is of no more use.
void XWindow::destroy() {
  XDestroyWindow(display_, window_);
  XSync(display_, False);
}

// Press and release are separate so that a key can be held while others are tapped; each press
// needs its release. The event goes to whichever window has the focus, and XFlush does not wait
// for it to be handled.
void press_key(::Display* display, const char* keysym, bool down) {
  const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym));
  XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
  XFlush(display);
}

void tap_key(::Display* display, const char* keysym) {
  press_key(display, keysym, true);
  press_key(display, keysym, false);
}

void type_text(::Display* display, const std::string& text) {
  for (const char c : text) {
    // Letters and digits are their own keysym names; space and newline need theirs spelled out.
    // Shift is not pressed, so a capital types the same key as its small letter.
    const std::string name = c == ' ' ? "space" : c == '\n' ? "Return" : std::string(1, c);
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name.c_str()));
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
  }
  XFlush(display);
}

::Window take_focus_away(::Display* display) {
  const ::Window other =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
  XStoreName(display, other, "the test's own window");
  XMapWindow(display, other);
  XSync(display, False);
  // Waits up to 5 seconds, because the server refuses the focus to a window that is not viewable,
  // and ignore_x_error would hide that refusal. The caller gets the window and has to destroy it.
  for (int i = 0; i < 500 && !viewable(display, other); ++i) std::this_thread::sleep_for(10ms);
  XSetInputFocus(display, other, RevertToPointerRoot, CurrentTime);
  XSync(display, False);
  return other;
}

SelectionOwner::SelectionOwner(const std::string& display_name, const char* selection,
                               std::string text)
    : text_(std::move(text)) {
  // A connection of its own keeps the selection requests out of the event queue of the test's main
  // connection.
  display_ = XOpenDisplay(display_name.c_str());
  if (display_ == nullptr) return;
  // Never mapped: a selection needs a window as owner, not a visible one.
  window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
  selection_ = XInternAtom(display_, selection, False);
  XSetSelectionOwner(display_, selection_, window_, CurrentTime);
  // XSetSelectionOwner reports no result, so the owner is read back.
  owns_ = XGetSelectionOwner(display_, selection_) == window_;
  XSync(display_, False);
}

SelectionOwner::~SelectionOwner() {
  // Closing the connection also destroys the window, which gives up the selection.
  if (display_ != nullptr) XCloseDisplay(display_);
}

// Requests are answered only while this runs, and it runs for the full time. The count covers
// deliveries of the text, not queries for TARGETS or refusals. The connection must have been
// opened.
int SelectionOwner::serve_for(std::chrono::milliseconds time) {
  const Atom targets = XInternAtom(display_, "TARGETS", False);
  const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  int answered = 0;
  const auto end = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < end) {
    // XNextEvent would block on an empty queue and overrun the deadline.
    if (XPending(display_) == 0) {
      std::this_thread::sleep_for(5ms);
      continue;
    }
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type != SelectionRequest) continue;
    const XSelectionRequestEvent& request = event.xselectionrequest;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    // Older clients may name no property; the convention is then to use the target's name.
    const Atom property = request.property == None ? request.target : request.property;
    reply.xselection.property = property;
    if (request.target == targets) {
      // Format 32 data is passed to Xlib as an array of longs, the size of an Atom, even where a
      // long has 64 bits.
      const Atom offered[] = {targets, utf8};
      XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 2);
    } else if (request.target == utf8) {
      XChangeProperty(display_, request.requestor, property, utf8, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text_.data()),
                      static_cast<int>(text_.size()));
      ++answered;
    } else {
      // A notification without a property tells the requestor that this target is refused.
      reply.xselection.property = None;
    }
    // Sent after the property is written, because the requestor reads it as soon as it is
    // notified.
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
  }
  return answered;
}

void click_button(::Display* display, ::Window window, unsigned int button) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  int x = 0, y = 0;
  ::Window child = 0;
  // XTest moves the pointer in root coordinates. A window of 200 by 100 placed at 100, 50 is
  // clicked at 200, 100. The click goes to whatever lies on top there, so the window must not be
  // covered.
  XTranslateCoordinates(display, window, DefaultRootWindow(display), attributes.width / 2,
                        attributes.height / 2, &x, &y, &child);
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display, button, True, CurrentTime);
  XTestFakeButtonEvent(display, button, False, CurrentTime);
  XFlush(display);
}
