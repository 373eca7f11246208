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
//
// The window destroyed by another X client (as `xdotool windowclose` does) is a close as
// well, and from then on the host treats the window as gone, as with a lost display. SDL
// reports no event for it: X's DestroyNotify is read from SDL's raw window-system events.
// The errors that SDL's calls on the gone window raise, until then and at its teardown,
// are noted instead of ending the process in Xlib's default handler; any other X error
// still goes to the handler before.
#include <SDL.h>

namespace host::window {

// Watches the connection under this window, and the window itself. Where the window is not on X,
// nothing changes: other window systems report a lost display through SDL's own events.
void watch_for_display_loss(SDL_Window* window);

// Whether the connection to the display has been lost. Once true, the host draws nothing
// more and asks nothing of the window system.
bool display_lost();

// Looks at each event for the window's destruction by another client.
void note_window_system_event(const SDL_Event& event);
// Whether the window has been destroyed by another client. Once true, the host asks
// nothing more of the window.
bool window_destroyed();

}  // namespace host::window
