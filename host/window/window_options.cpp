/*
 * Turns the argument list into a WindowOptions value and builds the help text. Nothing is printed
 * and nothing exits here; the caller acts on the returned action. Arguments are read left to
 * right: the two window flags accumulate, while help, version and a refusal end the reading at
 * once.
 */
#include "host/window/window_options.h"

namespace host::window {

WindowOptions parse_window_options(const std::vector<std::string>& arguments) {
  WindowOptions options;
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      options.action = WindowOptions::Action::kHelp;
      return options;
    }
    if (argument == "--version") {
      options.action = WindowOptions::Action::kVersion;
      return options;
    }
    if (argument == "--fullscreen") {
      options.fullscreen = true;
      continue;
    }
    if (argument == "--home") {
      options.home = true;
      continue;
    }
    // Whatever matched nothing above is refused, an empty argument included, which gets the second
    // message because it has no leading dash. Order matters: "--bad --help" is refused, "--help
    // --bad" shows the help.
    options.action = WindowOptions::Action::kRefuse;
    options.refusal = argument.starts_with("-") ? "unknown option '" + argument + "'"
                                                : "no arguments are taken, not '" + argument + "'";
    return options;
  }
  // The action is still kRun here, also for an empty list.
  return options;
}

std::string window_help(const std::string& name, const std::string& what) {
  return "Usage: " + name + " [--fullscreen] [--home]\n" + what +
         "\n"
         "\n"
         "  --fullscreen  start in full screen\n"
         "  --home        run in your home directory ($HOME), where apply saves its\n"
         "                file, instead of the current one (the menu entries do)\n"
         "  -h, --help    show this help and leave\n"
         "  --version     show the version and leave\n"
         "\n"
         "In the window, Alt+Enter toggles full screen. Closing the window ends the\n"
         "program as Ctrl-Break would; so do SIGHUP, SIGINT, SIGTERM and the loss of\n"
         "the display.\n";
}

}  // namespace host::window
