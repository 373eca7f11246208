#pragma once
// The loss of the display (the X server quit, crashed or dropped the connection) is a
// close of the window, so that the program still ends as a user expects: apply on its
// closing screen saves the answers.
//
// Xlib learns of the loss inside whichever call of SDL's reads or writes the connection.
// Its I/O error handler must not return to it, and by default ends the process there. Since
// libX11 1.7 the exit that follows that handler is a handler too: both are replaced by ones
// that note the loss and return. Xlib marks the connection broken, every later call on it
// returns at once, and SDL's call returns to the host, which sees display_lost() and closes
// the window the usual way, asking nothing more of the window system.
//
// Only the window's own connection has these handlers: SDL wakes a wait from another
// thread through a second connection of its own, whose loss would still exit. The window
// host therefore waits for X itself (event_wait.h) and never has SDL woken so. No unwinding through
// Xlib's or SDL's frames (longjmp or an exception) is needed, which would leave their locks and
// state half changed.
#include <SDL.h>

// Watches the connection under this window. Where the window is not on X, nothing
// changes: other window systems report a lost display through SDL's own events.
void watch_for_display_loss(SDL_Window* window);

// Whether the connection to the display has been lost. Once true, the host draws nothing
// more and asks nothing of the window system.
bool display_lost();
