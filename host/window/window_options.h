#pragma once
// The window programs' command line. The programs themselves take no arguments; these
// options belong to the window they run in.
#include <string>
#include <vector>

namespace host::window {

struct WindowOptions {
  enum class Action { kRun, kHelp, kVersion, kRefuse };
  Action action = Action::kRun;
  bool fullscreen = false;  // start in desktop full screen
  bool home = false;        // run in the home directory, as the menu entries do
  std::string refusal;      // with kRefuse: what was wrong, for standard error
};

// Reads the arguments after the program's name. The first --help or --version wins over
// anything after it; an unknown option or any other argument is refused.
WindowOptions parse_window_options(const std::vector<std::string>& arguments);

// What --help prints for the program started as `name` (argv[0]'s last part).
std::string window_help(const std::string& name, const std::string& what);

}  // namespace host::window
