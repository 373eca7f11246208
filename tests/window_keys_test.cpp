// The window's keys as the host keys that every host shares: SDL's scancodes name the
// positions of the PC's keys, and its key symbols give the layout's letters.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "host/window/sdl_keys.h"
#include "host/window/window_commands.h"

namespace {

// The physical position decides the PC key and the key symbol decides the letter, so the two are
// checked apart.
TEST(WindowKeys, ScancodesAndModifiersBecomeHostKeyEvents) {
  struct Case {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    uint16_t mod;
    uint8_t repeat;
    std::optional<vpc::PcKeyId> key;
    char layout_letter;
    bool shift, ctrl, num_lock, is_repeat;
  };
  // The second row is a layout with A where the US one has Q: the key is kQ but the letter is 'a'.
  // Symbol F1h is a letter outside a to z and gives 0. The keypad's Enter and the right Alt share
  // the PC key of their main twins, and the two extra keys of non-US keyboards map to kBackslash
  // and k102nd. The application key has no PC key at all.
  const Case cases[] = {
      {SDL_SCANCODE_A, SDLK_a, 0, 0, vpc::PcKeyId::kA, 'a', false, false, false, false},
      {SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL, 0, vpc::PcKeyId::kQ, 'a', false, true, false, false},
      {SDL_SCANCODE_Z, SDLK_z, KMOD_RSHIFT | KMOD_NUM, 1, vpc::PcKeyId::kZ, 'z', true, false, true,
       true},
      {SDL_SCANCODE_SEMICOLON, 0xF1, 0, 0, vpc::PcKeyId::kSemicolon, 0, false, false, false, false},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RCTRL, 0, vpc::PcKeyId::kEnter, 0, false, true,
       false, false},
      {SDL_SCANCODE_NONUSHASH, SDLK_HASH, 0, 0, vpc::PcKeyId::kBackslash, 0, false, false, false,
       false},
      {SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, 0, 0, vpc::PcKeyId::k102nd, 0, false, false, false,
       false},
      {SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT, 0, vpc::PcKeyId::kAlt, 0, false, false, false,
       false},
      {SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, 0, 0, std::nullopt, 0, false, false, false,
       false},
  };
  for (const Case& c : cases) {
    // Zeroed first, so the fields a row does not set hold no chance values.
    SDL_KeyboardEvent sdl{};
    sdl.keysym.scancode = c.scancode;
    sdl.keysym.sym = c.sym;
    sdl.keysym.mod = c.mod;
    sdl.repeat = c.repeat;
    const host::HostKeyEvent e = host::window::host_key_event(sdl);
    const char* name = SDL_GetScancodeName(c.scancode);
    // The position is the scancode unchanged, even for the application key, which has no PC key.
    EXPECT_EQ(e.position, uint32_t{c.scancode}) << name;
    EXPECT_EQ(e.key, c.key) << name;
    EXPECT_EQ(e.layout_letter, c.layout_letter) << name;
    EXPECT_EQ(e.shift, c.shift) << name;
    EXPECT_EQ(e.ctrl, c.ctrl) << name;
    EXPECT_EQ(e.num_lock, c.num_lock) << name;
    EXPECT_EQ(e.repeat, c.is_repeat) << name;
  }
}

// Key presses the window acts on itself, against near misses that must come back as kNone.
TEST(WindowKeys, TheWindowKeepsItsOwnKeys) {
  struct Case {
    const char* what;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    uint16_t mod;
    host::window::WindowCommand command;
  };
  // Left and right modifiers count alike. Ctrl with Alt must not take a screenshot, though Ctrl
  // alone does, while an added Shift leaves paste working. Paste follows the layout's letter: the
  // key at the US period position pastes when its symbol is v. Ctrl C stays kNone.
  const Case cases[] = {
      {"alt enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT,
       host::window::WindowCommand::kToggleFullscreen},
      {"alt keypad enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT,
       host::window::WindowCommand::kToggleFullscreen},
      {"enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, host::window::WindowCommand::kNone},
      {"ctrl f5", SDL_SCANCODE_F5, SDLK_F5, KMOD_RCTRL, host::window::WindowCommand::kScreenshot},
      {"f5", SDL_SCANCODE_F5, SDLK_F5, 0, host::window::WindowCommand::kNone},
      {"ctrl alt f5 (a console switch)", SDL_SCANCODE_F5, SDLK_F5, KMOD_LCTRL | KMOD_LALT,
       host::window::WindowCommand::kNone},
      {"ctrl v", SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL, host::window::WindowCommand::kPaste},
      {"ctrl shift v", SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL | KMOD_LSHIFT,
       host::window::WindowCommand::kPaste},
      {"ctrl v where the layout has v", SDL_SCANCODE_PERIOD, SDLK_v, KMOD_LCTRL,
       host::window::WindowCommand::kPaste},
      {"v", SDL_SCANCODE_V, SDLK_v, 0, host::window::WindowCommand::kNone},
      {"ctrl c", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, host::window::WindowCommand::kNone},
  };
  for (const Case& c : cases) {
    SDL_KeyboardEvent sdl{};
    sdl.keysym.scancode = c.scancode;
    sdl.keysym.sym = c.sym;
    sdl.keysym.mod = c.mod;
    // The label is the row's own text, since several rows share a scancode and differ just in
    // their modifiers.
    EXPECT_EQ(host::window::window_command(sdl), c.command) << c.what;
  }
}

}  // namespace
