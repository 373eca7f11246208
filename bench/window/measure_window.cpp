// Starts a window program on the X display in DISPLAY and measures it the way a user
// meets it: how long from exec until its first picture is on the screen, then, once it
// has settled, how much of a processor it and the X server take, and its memory.
//
//   measure_window [--content red|any] [--settle S] [--seconds N] [--resize WxH]
//                  [--server PID] -- PROGRAM ARGS...
//
// The screen (the whole root window) is grabbed every 2 ms until it shows enough pixels
// of the content asked for: `red` (red only, as the noise backdrops are; a console's grey
// text is not) or `any` (anything but black). Grabbing stops there, so that the X server's
// work on the grabs falls before the span measured, for every program alike. With
// --resize the program's window is then moved to 0,0 and given that size, as full screen
// does where no window manager runs. After --settle seconds (3) the CPU time of the
// program and of the X server (--server, its process id) is taken over --seconds (10).
//
// Prints one line: first_frame_ms, cpu_percent (the running time of the program's threads
// over the span, as the scheduler counts it), server_percent (the same of the X server; -1
// without --server), total_percent (their sum), wakeups (how often a second the program
// went to sleep to wait, and so woke), rss_mb and pss_mb (its proportional share of
// memory) at the end.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

double now_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What the threads of a process have taken so far: the scheduler's own count of their
// running time (utime and stime come in steps of 10 ms, and the floor takes a few of them
// over a span), and how often they went to sleep to wait, which is how often they woke.
// A thread that ends during a span leaves its share out; the programs here keep theirs.
struct Usage {
  double cpu_seconds = 0;
  uint64_t waits = 0;
};

Usage usage_of(pid_t pid) {
  Usage usage;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* directory = opendir(tasks.c_str());
  if (directory == nullptr) return usage;
  while (const dirent* entry = readdir(directory)) {
    if (entry->d_name[0] == '.') continue;
    const std::string task = tasks + "/" + entry->d_name;
    std::ifstream schedstat(task + "/schedstat");
    unsigned long long nanoseconds = 0;
    if (schedstat >> nanoseconds) usage.cpu_seconds += static_cast<double>(nanoseconds) * 1e-9;
    std::ifstream status(task + "/status");
    std::string line;
    const std::string field = "voluntary_ctxt_switches:";
    while (std::getline(status, line))
      if (line.rfind(field, 0) == 0)
        usage.waits += std::strtoull(line.c_str() + field.size(), nullptr, 10);
  }
  closedir(directory);
  return usage;
}

// A field of /proc/PID/status or /proc/PID/smaps_rollup, in kB, or -1.
long memory_kb(pid_t pid, const char* file, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/" + file);
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + field.size(), nullptr, 10);
  return -1;
}

void sleep_seconds(double seconds) {
  timespec t{};
  t.tv_sec = static_cast<time_t>(seconds);
  t.tv_nsec = static_cast<long>((seconds - static_cast<double>(t.tv_sec)) * 1e9);
  while (nanosleep(&t, &t) != 0) {
  }
}

// Whether the grab shows enough of the content: of a grid of samples, at least 1/64.
bool shows_content(const XImage* image, bool red_only) {
  int hits = 0, samples = 0;
  for (int y = 0; y < image->height; y += 8) {
    const auto* row = reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
    for (int x = 0; x < image->width; x += 8) {
      const uint32_t p = row[x] & 0xFFFFFFu;
      const uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
      hits += red_only ? (r >= 8 && g == 0 && b == 0) : p != 0;
      ++samples;
    }
  }
  return hits > 0 && hits * 64 >= samples;
}

// The top-level window whose _NET_WM_PID is this process, or None.
Window window_of(::Display* display, pid_t pid) {
  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
  if (pid_atom == None) return None;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
    return None;
  Window found = None;
  for (unsigned int i = 0; i < count && found == None; ++i) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data != nullptr && items == 1 &&
        *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid))
      found = children[i];
    if (data != nullptr) XFree(data);
  }
  if (children != nullptr) XFree(children);
  return found;
}

int usage() {
  std::fprintf(stderr,
               "usage: measure_window [--content red|any] [--settle S] [--seconds N] "
               "[--resize WxH] [--server PID] -- PROGRAM ARGS...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool red_only = true;
  double seconds = 10, settle = 3;
  pid_t server = 0;
  int resize_width = 0, resize_height = 0;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    if (option == "--content") {
      red_only = value == "red";
    } else if (option == "--seconds") {
      seconds = std::stod(value);
    } else if (option == "--settle") {
      settle = std::stod(value);
    } else if (option == "--server") {
      server = static_cast<pid_t>(std::stol(value));
    } else if (option == "--resize") {
      if (std::sscanf(value.c_str(), "%dx%d", &resize_width, &resize_height) != 2) return usage();
    } else {
      return usage();
    }
  }
  if (i + 1 >= argc) return usage();
  char** command = argv + i + 1;

  ::Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || XShmQueryExtension(display) == False) {
    std::fprintf(stderr, "measure_window: no X display with shared memory\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  XShmSegmentInfo segment{};
  XImage* image = XShmCreateImage(
      display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
      ZPixmap, nullptr, &segment, static_cast<unsigned>(DisplayWidth(display, screen)),
      static_cast<unsigned>(DisplayHeight(display, screen)));
  segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line * image->height),
                         IPC_CREAT | 0600);
  segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  segment.readOnly = False;
  XShmAttach(display, &segment);
  shmctl(segment.shmid, IPC_RMID, nullptr);

  const double start = now_seconds();
  const pid_t pid = fork();
  if (pid == 0) {
    // What the program prints is not a figure.
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    execvp(command[0], command);
    std::perror("measure_window: exec");
    _exit(127);
  }
  // The first frame: polled until it shows, or given up after a while.
  constexpr double kLongestStart = 30;
  double first_frame = -1;
  const auto ended = [&] { return waitpid(pid, nullptr, WNOHANG) == pid; };
  while (first_frame < 0 && now_seconds() - start < kLongestStart && !ended()) {
    XShmGetImage(display, DefaultRootWindow(display), image, 0, 0, AllPlanes);
    if (shows_content(image, red_only)) {
      first_frame = now_seconds() - start;
    } else {
      usleep(2000);
    }
  }
  if (first_frame < 0) {
    std::fprintf(stderr, "measure_window: no picture from %s\n", command[0]);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return 1;
  }
  // A program may still be placing its window when its first frame shows: the size is
  // asked for again until it holds.
  const Window window = resize_width > 0 ? window_of(display, pid) : None;
  const auto resized = [&] {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.width == resize_width && attributes.height == resize_height &&
           attributes.x == 0 && attributes.y == 0;
  };
  if (resize_width > 0) {
    for (int tries = 0; window != None && !resized() && tries < 20; ++tries) {
      XMoveResizeWindow(display, window, 0, 0, static_cast<unsigned>(resize_width),
                        static_cast<unsigned>(resize_height));
      XSync(display, False);
      usleep(100000);
    }
  }
  sleep_seconds(settle);
  if (resize_width > 0 && (window == None || !resized())) {
    std::fprintf(stderr, "measure_window: %s's window was not resized\n", command[0]);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return 1;
  }
  const Usage program_before = usage_of(pid);
  const Usage server_before = server > 0 ? usage_of(server) : Usage{};
  const double from = now_seconds();
  sleep_seconds(seconds);
  const Usage program_after = usage_of(pid);
  const Usage server_after = server > 0 ? usage_of(server) : Usage{};
  const double span = now_seconds() - from;
  const double program_cpu = program_after.cpu_seconds - program_before.cpu_seconds;
  const double server_cpu = server_after.cpu_seconds - server_before.cpu_seconds;
  const double wakeups = static_cast<double>(program_after.waits - program_before.waits) / span;
  const long rss = memory_kb(pid, "status", "VmRSS:");
  const long pss = memory_kb(pid, "smaps_rollup", "Pss:");
  if (ended()) {
    std::fprintf(stderr, "measure_window: %s ended early\n", command[0]);
    return 1;
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  const double program_percent = 100 * program_cpu / span;
  const double server_percent = server > 0 ? 100 * server_cpu / span : -1;
  std::printf(
      "first_frame_ms=%.0f cpu_percent=%.3f server_percent=%.3f total_percent=%.3f "
      "wakeups=%.1f rss_mb=%.1f pss_mb=%.1f\n",
      first_frame * 1000, program_percent, server_percent,
      program_percent + std::max(server_percent, 0.0), wakeups, static_cast<double>(rss) / 1024,
      static_cast<double>(pss) / 1024);
  XShmDetach(display, &segment);
  shmdt(segment.shmaddr);
  XCloseDisplay(display);
  return 0;
}
