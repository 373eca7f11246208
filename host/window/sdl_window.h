#pragma once
namespace host::window {

// The window host: a program on the virtual PC in a window of its own, in real time.
//
// The timer ticks 18.2 times a second of real time and the picture is shown at the
// display's refresh whenever it changed (at most 70 times a second, the VGA's rate). Keys
// reach the PC as make and break codes and BIOS queue entries with the PC's typematic
// repeat; keys the BIOS queue has no room for wait in the window until it has. Alt+Enter
// toggles full screen, Ctrl+F5 saves a screenshot and Ctrl+V (or the middle button) types
// the clipboard's text; none of them is passed on. Closing the window sends
// Ctrl-Break and hides the window; the program ends itself. The program's standard output
// is this process's, its current directory ".".
//
// With `fullscreen`, the window starts in desktop full screen. SIGHUP, SIGINT, SIGTERM
// and the loss of the display close the window as its close button does.
//
// Returns the program's exit status, or 1 (with a message on stderr) when no window can
// be opened or the program fails.
int run_in_window(const char* title, void (*program)(), bool fullscreen);

}  // namespace host::window
