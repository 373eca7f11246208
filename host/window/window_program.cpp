#include "host/window/window_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "host/shared/process_start.h"
#include "host/window/sdl_window.h"
#include "host/window/window_options.h"

namespace host::window {

namespace {

// The name the program was started by, without its directory, for usage lines.
std::string started_as(int argc, char** argv, const char* fallback) {
  if (argc < 1 || argv[0] == nullptr || argv[0][0] == '\0') return fallback;
  const std::string path = argv[0];
  // Without a slash, npos + 1 wraps to 0 and the whole string is kept; "bin/demo" gives "demo".
  return path.substr(path.find_last_of('/') + 1);
}

// Standard output that cannot take the text (a full disk, a closed pipe) is an error, as
// for any command-line program; nothing would tell the caller otherwise.
int print_and_leave(const std::string& text, const std::string& name) {
  const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  if (written) return 0;
  std::fprintf(stderr, "%s: cannot write to standard output: %s\n", name.c_str(),
               std::strerror(errno));
  return 1;
}

// A menu entry's program starts wherever the desktop was started, which may be a directory
// the user cannot write; the home directory is the user's own. Where it cannot be entered
// the program runs where it is, and a file it cannot create there is named as ever.
void go_home(const std::string& name) {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0' && ::chdir(home) == 0) return;
  std::fprintf(stderr, "%s: cannot run in the home directory %s: %s\n", name.c_str(),
               home != nullptr ? home : "(HOME is not set)",
               home != nullptr ? std::strerror(errno) : "staying here");
}

int window_main_unguarded(int argc, char** argv, const WindowProgram& program) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const WindowOptions options = parse_window_options(arguments);
  const std::string name = started_as(argc, argv, program.title);
  switch (options.action) {
    case WindowOptions::Action::kHelp:
      return print_and_leave(window_help(name, program.what), name);
    case WindowOptions::Action::kVersion:
      return print_and_leave(name + " (vorkelan) " + VORKELAN_VERSION + "\n", name);
    case WindowOptions::Action::kRefuse:
      std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", name.c_str(),
                   options.refusal.c_str(), name.c_str());
      return 2;
    case WindowOptions::Action::kRun:
      break;
  }
  if (options.home) go_home(name);
  return run_in_window(program.title, program.entry, options.fullscreen);
}

}  // namespace

int window_main(int argc, char** argv, const WindowProgram& program) {
  // Memory that runs out before the window is up, or after it is down.
  try {
    return window_main_unguarded(argc, argv, program);
  } catch (const std::bad_alloc&) {
    say_out_of_memory(program.title);
    return kOutOfMemoryStatus;
  }
}

}  // namespace host::window
