#pragma once
// The main of a window program: its command line (--help, --version, --fullscreen), then
// the program in a window.

namespace host::window {

struct WindowProgram {
  const char* title;  // the window's title after "vorkelan "; also the messages' prefix
  const char* what;   // one line for --help
  void (*entry)();
};

// Returns the exit status: the program's, 0 after --help or --version, 2 for a command
// line it refuses.
int window_main(int argc, char** argv, const WindowProgram& program);

}  // namespace host::window
