// The window host's parts that need no display: key translation, the 4:3 area and its
// prescale, the real-time tick schedule.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/sdl_clock.h"
#include "host/sdl_display.h"
#include "host/sdl_keyboard.h"
#include "pc/keyboard.h"

namespace {

// The direction is not in the event: type and state stay zero, and the test chooses press or
// release by calling key_down or key_up. A nonzero repeat marks SDL's own auto-repeat.
SDL_KeyboardEvent key(SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod, uint8_t repeat = 0) {
  SDL_KeyboardEvent e{};
  e.keysym.scancode = scancode;
  e.keysym.sym = sym;
  e.keysym.mod = mod;
  e.repeat = repeat;
  return e;
}

using Queue = std::vector<std::pair<int, int>>;  // (scan, character)

// Taking removes the entries, so a second call in the same test would see just what was queued
// since the first.
Queue drain(vpc::Keyboard& keyboard) {
  Queue out;
  while (!keyboard.queue_empty()) {
    const vpc::BiosKey k = keyboard.take();
    out.emplace_back(k.scan, k.character);
  }
  return out;
}

// SDL reports a key and its character separately, so a printable key's queue entry joins the scan
// code from key_down with the character from text_input. For ñ the key gives 27h and the UTF-8
// bytes C3 B1 become code page 437's 164, queued as (27h, 164).
TEST(WindowKeys, HostKeysBecomeScanCodesAndBiosCharacters) {
  struct Case {
    const char* what;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    uint16_t mod;
    const char* text;  // the text input that follows the key, if any
    Queue queue;
    int port;
  };
  // The port must show the scan code even where nothing is queued, as for the euro sign, Ctrl+1
  // and bare modifiers. Ctrl with a letter needs no text: its character is the layout letter's
  // place in the alphabet, so z gives 26, while the scan code stays that of the position, 10h for
  // an a on the Q key. Num Lock changes the character of keypad 7, not its scan code 47h.
  const std::vector<Case> cases = {
      {"a", SDL_SCANCODE_A, SDLK_a, 0, "a", {{0x1E, 'a'}}, 0x1E},
      {"shift a", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, "A", {{0x1E, 'A'}}, 0x1E},
      {"ñ on a Spanish layout", SDL_SCANCODE_SEMICOLON, 0xF1, 0, "\xC3\xB1", {{0x27, 164}}, 0x27},
      {"a character code page 437 lacks",
       SDL_SCANCODE_E,
       SDLK_e,
       KMOD_RALT,
       "\xE2\x82\xAC",
       {},
       0x12},
      {"ctrl a", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, nullptr, {{0x1E, 1}}, 0x1E},
      {"ctrl a where the layout has a",
       SDL_SCANCODE_Q,
       SDLK_a,
       KMOD_LCTRL,
       nullptr,
       {{0x10, 1}},
       0x10},
      {"ctrl z", SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL, nullptr, {{0x2C, 26}}, 0x2C},
      {"ctrl backspace",
       SDL_SCANCODE_BACKSPACE,
       SDLK_BACKSPACE,
       KMOD_LCTRL,
       nullptr,
       {{0x0E, 127}},
       0x0E},
      {"ctrl 1 queues nothing", SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL, "1", {}, 0x02},
      {"enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, nullptr, {{0x1C, 13}}, 0x1C},
      {"keypad enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, nullptr, {{0x1C, 13}}, 0x1C},
      {"backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, nullptr, {{0x0E, 8}}, 0x0E},
      {"tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, nullptr, {{0x0F, 9}}, 0x0F},
      {"esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, nullptr, {{0x01, 27}}, 0x01},
      {"right arrow", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, nullptr, {{0x4D, 0}}, 0x4D},
      {"f12", SDL_SCANCODE_F12, SDLK_F12, 0, nullptr, {{0x58, 0}}, 0x58},
      {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, " ", {{0x39, ' '}}, 0x39},
      {"keypad 7, num lock on", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, "7", {{0x47, '7'}}, 0x47},
      {"keypad 7, num lock off", SDL_SCANCODE_KP_7, SDLK_KP_7, 0, nullptr, {{0x47, 0}}, 0x47},
      {"keypad 6 turns like the right arrow",
       SDL_SCANCODE_KP_6,
       SDLK_KP_6,
       KMOD_NUM,
       "6",
       {{0x4D, '6'}},
       0x4D},
      {"right shift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT, nullptr, {}, 0x36},
      {"left ctrl", SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL, nullptr, {}, 0x1D},
      {"alt", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, nullptr, {}, 0x38},
  };
  for (const Case& c : cases) {
    // Both objects remember held keys, so each row gets new ones and cannot inherit a press from
    // the row before.
    vpc::Keyboard keyboard;
    KeyboardInput input;
    const SDL_KeyboardEvent e = key(c.scancode, c.sym, c.mod);
    input.key_down(keyboard, e, 0);
    if (c.text != nullptr) input.text_input(keyboard, c.text);
    // Draining the queue leaves the data port alone, so the port can still be checked after it.
    EXPECT_EQ(drain(keyboard), c.queue) << c.what;
    EXPECT_EQ(keyboard.data_port(), c.port) << c.what;
    input.key_up(keyboard, e);
    // A release is the press code with bit 7 set: 1Eh for a comes back as 9Eh.
    EXPECT_EQ(keyboard.data_port(), c.port | 0x80) << c.what;
  }
}

TEST(WindowKeys, ThePcRepeatsTheKeyAndSdlRepeatsAreDropped) {
  vpc::Keyboard keyboard;
  KeyboardInput input;
  input.key_down(keyboard, key(SDL_SCANCODE_A, SDLK_a, 0), 0);
  input.text_input(keyboard, "a");
  // The text that follows the repeated key must be dropped along with it; if it got through, the
  // queue would hold a fifth entry.
  input.key_down(keyboard, key(SDL_SCANCODE_A, SDLK_a, 0, 1), 0);  // SDL's own repeat
  input.text_input(keyboard, "a");
  // The press was at time 0, so this moment is exactly when the third repeat falls due, and a
  // repeat due now must count. One press and three repeats make the four entries, each with the
  // character that arrived after key_down.
  keyboard.run_repeats(vpc::kTypematicDelay + 2 * vpc::kTypematicPeriod);
  EXPECT_EQ(drain(keyboard), (Queue{{0x1E, 'a'}, {0x1E, 'a'}, {0x1E, 'a'}, {0x1E, 'a'}}))
      << "the press, then the PC's repeats at 500, 600 and 700 ms";
}

// With no key down there is no scan code to pair with, so the entries carry 0. One string may hold
// several characters: C3 A9 is é, 130 in code page 437, and x follows as its own entry.
TEST(WindowKeys, TextWithoutAKeyIsQueuedAlone) {
  vpc::Keyboard keyboard;
  KeyboardInput input;
  input.text_input(keyboard, "\xC3\xA9x");
  EXPECT_EQ(drain(keyboard), (Queue{{0, 130}, {0, 'x'}}));
}

// Both Ctrl keys share scan code 1Dh, so letting go of one must not release it while the other is
// down. The release code 9Dh belongs to the second key_up.
TEST(WindowKeys, SharedKeysReleaseWithTheLastAndFocusLossReleasesAll) {
  vpc::Keyboard keyboard;
  KeyboardInput input;
  input.key_down(keyboard, key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL), 0);
  input.key_down(keyboard, key(SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_CTRL), 0);
  input.key_up(keyboard, key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_RCTRL));
  EXPECT_TRUE(keyboard.is_held(0x1D));
  input.key_up(keyboard, key(SDL_SCANCODE_RCTRL, SDLK_RCTRL, 0));
  EXPECT_FALSE(keyboard.is_held(0x1D));
  EXPECT_EQ(keyboard.data_port(), 0x9D);

  input.key_down(keyboard, key(SDL_SCANCODE_B, SDLK_b, 0), 0);
  // Losing the focus means the window may never see the key_up. B (30h) must therefore be released
  // here, with B0h at the port, and its pending repeat cancelled, or it would go on typing.
  input.release_all(keyboard);
  EXPECT_FALSE(keyboard.is_held(0x30));
  EXPECT_EQ(keyboard.data_port(), 0xB0);
  EXPECT_FALSE(keyboard.next_repeat());
}

TEST(WindowDisplay, ThePictureGoesToACentredFourByThreeAreaPrescaledByWholeNumbers) {
  struct Case {
    int output_w, output_h;
    SDL_Rect area;
    int picture_w, picture_h, fx, fy;
  };
  // The area is the largest 4:3 rectangle that fits, with fractions cut off: 700 high gives 933
  // wide, and (1200 - 933) / 2 puts it at x 133. The prescale factor is rounded up: 933 / 320 is
  // about 2.9 and gives 3, 700 / 200 is 3.5 and gives 4. A picture larger than its area still gets
  // 1.
  const std::vector<Case> cases = {
      {960, 720, {0, 0, 960, 720}, 320, 400, 3, 2},
      {1200, 700, {133, 0, 933, 700}, 320, 200, 3, 4},
      {1280, 1024, {0, 32, 1280, 960}, 640, 400, 2, 3},
      {1920, 1200, {160, 0, 1600, 1200}, 320, 200, 5, 6},
      {2560, 1440, {320, 0, 1920, 1440}, 320, 400, 6, 4},
      {200, 100, {33, 0, 133, 100}, 320, 200, 1, 1},
  };
  for (const Case& c : cases) {
    const SDL_Rect r = four_by_three_area(c.output_w, c.output_h);
    const std::string what = std::to_string(c.output_w) + "x" + std::to_string(c.output_h);
    EXPECT_EQ(r.x, c.area.x) << what;
    EXPECT_EQ(r.y, c.area.y) << what;
    EXPECT_EQ(r.w, c.area.w) << what;
    EXPECT_EQ(r.h, c.area.h) << what;
    EXPECT_EQ(prescale_factor(r.w, c.picture_w), c.fx) << what;
    EXPECT_EQ(prescale_factor(r.h, c.picture_h), c.fy) << what;
  }
}

// Taking ticks consumes them, so asking again at the same moment gives 0. At 4 periods and 5 units
// ticks 2, 3 and 4 are due and all three are returned. At 100 periods 96 are due, but one is
// returned and the next stays on the grid at 101.
TEST(WindowClock, TicksComeOnTheirGridAndALongStallIsNotBurst) {
  TickSchedule ticks;
  EXPECT_EQ(ticks.take_due(vpc::kTickPeriod - 1), 0u);
  EXPECT_EQ(ticks.take_due(vpc::kTickPeriod), 1u);
  EXPECT_EQ(ticks.take_due(vpc::kTickPeriod), 0u);
  EXPECT_EQ(ticks.take_due(4 * vpc::kTickPeriod + 5), 3u);
  EXPECT_EQ(ticks.next(), 5 * vpc::kTickPeriod);
  EXPECT_EQ(ticks.take_due(100 * vpc::kTickPeriod + 7), 1u);
  EXPECT_EQ(ticks.next(), 101 * vpc::kTickPeriod);

  EXPECT_EQ(wait_milliseconds(0, 0), 0);
  EXPECT_EQ(wait_milliseconds(10, 5), 0);
  // Any remainder rounds up to a whole millisecond; a deadline reached or already past gives 0.
  EXPECT_EQ(wait_milliseconds(0, 1), 1) << "a wait never ends before its deadline";
  EXPECT_EQ(wait_milliseconds(0, vpc::kTickPeriod), 55);
  // A day of nanosecond counts is 8.64e13, so multiplying by the units before dividing would
  // overflow 64 bits if a second had more than about 213,000 units.
  EXPECT_EQ(counts_to_time(1000000000ull * 3600 * 24, 1000000000ull),
            vpc::kUnitsPerSecond * 3600 * 24);
}

}  // namespace
