#pragma once
// The keys the window keeps for itself; the program never sees them.
#include <SDL.h>

#include <string>

namespace host::window {

enum class WindowCommand {
  kNone,              // a key for the program
  kToggleFullscreen,  // Alt+Enter (either Enter)
  kScreenshot,        // Ctrl+F5
  kPaste,             // Ctrl+V, by the layout's V, also with Shift
};

WindowCommand window_command(const SDL_KeyboardEvent& key);

// The text on the clipboard, or in the primary selection (X11's, which the middle button
// pastes); "" when there is none.
std::string clipboard_text(bool primary_selection);

}  // namespace host::window
