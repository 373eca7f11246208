#pragma once
// Whether a window manager looks after this window. Full screen is a request to the
// window manager; where none runs (a bare X server, a kiosk, a test display) nobody
// carries it out, and SDL, which assumes it was, would draw for a screen-sized window
// that is still its old size.
#include <SDL.h>

namespace host::window {

bool window_manager_runs(SDL_Window* window);

}  // namespace host::window
