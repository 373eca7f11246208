#pragma once
// Whether other windows cover this one completely. SDL reports minimising but not that;
// on X11 the server says so in VisibilityNotify events, which the window asks for here
// and SDL then passes on as SDL_SYSWMEVENT. Elsewhere nothing is known and the window
// counts as seen.
#include <SDL.h>

#include <optional>

namespace host::window {

// Asks the window system to report when the window is fully covered and uncovered.
void watch_visibility(SDL_Window* window);

// For an event that says so: true when the window became fully covered, false when any
// of it can be seen again.
std::optional<bool> fully_covered(const SDL_Event& event);

}  // namespace host::window
