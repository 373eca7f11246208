/*
 * Picks out the key presses the window keeps for itself, and fetches the text for a paste.
 */
#include "host/window/window_commands.h"

namespace host::window {

WindowCommand window_command(const SDL_KeyboardEvent& key) {
  const SDL_Scancode s = key.keysym.scancode;
  const uint16_t mod = key.keysym.mod;
  const bool alt = (mod & KMOD_ALT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  if ((s == SDL_SCANCODE_RETURN || s == SDL_SCANCODE_KP_ENTER) && alt)
    return WindowCommand::kToggleFullscreen;
  if (s == SDL_SCANCODE_F5 && ctrl && !alt) return WindowCommand::kScreenshot;
  // Goes by the layout's V, not its position; with Alt also held, the key passes to the program.
  if (key.keysym.sym == SDLK_v && ctrl && !alt) return WindowCommand::kPaste;
  return WindowCommand::kNone;
}

std::string clipboard_text(bool primary_selection) {
  char* text = primary_selection ? SDL_GetPrimarySelectionText() : SDL_GetClipboardText();
  if (text == nullptr) return {};
  std::string out = text;
  // SDL allocated this text, and out already holds a copy.
  SDL_free(text);
  return out;
}

}  // namespace host::window
