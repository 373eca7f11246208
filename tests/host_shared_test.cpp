// What every real-time host shares: key translation, the 4:3 area and its prescale, the
// tick schedule, the present throttle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/shared/keyboard_input.h"
#include "host/shared/present_throttle.h"
#include "host/shared/screen_area.h"
#include "host/shared/tick_schedule.h"
#include "host/web/browser_keys.h"
#include "pc/keyboard.h"
#include "pc/vga.h"
#include "tests/support/test_support.h"

namespace {

// Bits that are combined into the mods argument of key(). The repeat mark travels in the same mask
// although it is no modifier.
enum Mods { kNone = 0, kShift = 1, kCtrl = 2, kNumLock = 4, kRepeat = 8 };

// The keys are named here as the page's browser names them.
uint32_t at(const char* code) {
  return host::web::browser_key(code).position;
}

// Position and key both come from the browser's code name, while the layout letter is given
// separately, so a case can put a letter on a key where another layout has it. A layout letter of
// 0 stands for a key without one.
host::HostKeyEvent key(const char* code, char layout_letter, int mods) {
  host::HostKeyEvent e;
  e.position = at(code);
  e.key = host::web::browser_key(code).key;
  e.layout_letter = layout_letter;
  e.shift = (mods & kShift) != 0;
  e.ctrl = (mods & kCtrl) != 0;
  e.num_lock = (mods & kNumLock) != 0;
  e.repeat = (mods & kRepeat) != 0;
  return e;
}

using Queue = std::vector<std::pair<int, int>>;  // (scan, character)

TEST(HostKeys, HostKeysBecomeScanCodesAndBiosCharacters) {
  struct Case {
    const char* what;
    const char* code;
    char layout_letter;
    int mods;
    const char* text;  // the text input that follows the key, if any
    Queue queue;
    int port;
  };
  // With Ctrl the character comes from the layout letter and the scan code from the position: KeyQ
  // carrying 'a' queues scan 0x10 with character 1, and 'z' gives 26. Printable characters come
  // from the text input instead, which is why an untranslatable text leaves the queue empty
  // although the port still shows the key.
  const std::vector<Case> cases = {
      {"a", "KeyA", 'a', kNone, "a", {{0x1E, 'a'}}, 0x1E},
      {"shift a", "KeyA", 'a', kShift, "A", {{0x1E, 'A'}}, 0x1E},
      {"ñ on a Spanish layout", "Semicolon", 0, kNone, "\xC3\xB1", {{0x27, 164}}, 0x27},
      {"a character code page 437 lacks", "KeyE", 'e', kNone, "\xE2\x82\xAC", {}, 0x12},
      {"ctrl a", "KeyA", 'a', kCtrl, nullptr, {{0x1E, 1}}, 0x1E},
      {"ctrl a where the layout has a", "KeyQ", 'a', kCtrl, nullptr, {{0x10, 1}}, 0x10},
      {"ctrl z", "KeyZ", 'z', kCtrl, nullptr, {{0x2C, 26}}, 0x2C},
      {"ctrl backspace", "Backspace", 0, kCtrl, nullptr, {{0x0E, 127}}, 0x0E},
      {"ctrl 1 queues nothing", "Digit1", 0, kCtrl, "1", {}, 0x02},
      {"enter", "Enter", 0, kNone, nullptr, {{0x1C, 13}}, 0x1C},
      {"keypad enter", "NumpadEnter", 0, kNone, nullptr, {{0x1C, 13}}, 0x1C},
      {"backspace", "Backspace", 0, kNone, nullptr, {{0x0E, 8}}, 0x0E},
      {"tab", "Tab", 0, kNone, nullptr, {{0x0F, 9}}, 0x0F},
      {"esc", "Escape", 0, kNone, nullptr, {{0x01, 27}}, 0x01},
      {"right arrow", "ArrowRight", 0, kNone, nullptr, {{0x4D, 0}}, 0x4D},
      {"f12", "F12", 0, kNone, nullptr, {{0x58, 0}}, 0x58},
      {"space", "Space", 0, kNone, " ", {{0x39, ' '}}, 0x39},
      {"keypad 7, num lock on", "Numpad7", 0, kNumLock, "7", {{0x47, '7'}}, 0x47},
      {"keypad 7, num lock off", "Numpad7", 0, kNone, nullptr, {{0x47, 0}}, 0x47},
      {"keypad 6 turns like the right arrow", "Numpad6", 0, kNumLock, "6", {{0x4D, '6'}}, 0x4D},
      {"right shift", "ShiftRight", 0, kShift, nullptr, {}, 0x36},
      {"left ctrl", "ControlLeft", 0, kCtrl, nullptr, {}, 0x1D},
      {"alt", "AltLeft", 0, kNone, nullptr, {}, 0x38},
  };
  for (const Case& c : cases) {
    // A new keyboard and input for each case keep held keys and a waiting scan code from leaking
    // into the next one.
    vpc::Keyboard keyboard;
    host::KeyboardInput input;
    const host::HostKeyEvent e = key(c.code, c.layout_letter, c.mods);
    input.key_down(keyboard, e, 0);
    // The text has to follow its key_down, because the queued entry pairs the text's character
    // with the scan code of that press.
    if (c.text != nullptr) input.text_input(keyboard, c.text);
    EXPECT_EQ(drain_queue(keyboard), c.queue) << c.what;
    EXPECT_EQ(keyboard.data_port(), c.port) << c.what;
    input.key_up(keyboard, e.position);
    // A release puts the press code with bit 7 set on the port, so 0x1E becomes 0x9E. This holds
    // for modifiers and for keys that queued nothing too.
    EXPECT_EQ(keyboard.data_port(), c.port | 0x80) << c.what;
  }
}

TEST(HostKeys, ThePcRepeatsTheKeyAndHostRepeatsAreDropped) {
  vpc::Keyboard keyboard;
  host::KeyboardInput input;
  input.key_down(keyboard, key("KeyA", 'a', kNone), 0);
  input.text_input(keyboard, "a");
  // Neither this event nor the text after it may add an entry; if either did, the queue would hold
  // more than the four expected below.
  input.key_down(keyboard, key("KeyA", 'a', kRepeat), 0);  // the host's own repeat
  input.text_input(keyboard, "a");
  // The first repeat falls due after the delay and one more after each period, so this span covers
  // three. With the press itself that makes four entries.
  keyboard.run_repeats(vpc::kTypematicDelay + 2 * vpc::kTypematicPeriod);
  EXPECT_EQ(drain_queue(keyboard), (Queue{{0x1E, 'a'}, {0x1E, 'a'}, {0x1E, 'a'}, {0x1E, 'a'}}))
      << "the press, then the PC's repeats at 500, 600 and 700 ms";
}

TEST(HostKeys, ARepeatOfAKeyOtherThanTheLastPressedIsAPress) {
  // n, o, n typed in one burst, as SDL on X11 reports it: the first n's release is taken
  // for part of a repeat, so the second n comes as a repeat.
  vpc::Keyboard keyboard;
  host::KeyboardInput input;
  input.key_down(keyboard, key("KeyN", 'n', kNone), 0);
  input.text_input(keyboard, "n");
  input.key_down(keyboard, key("KeyO", 'o', kNone), 0);
  input.text_input(keyboard, "o");
  input.key_up(keyboard, at("KeyO"));
  // The last key pressed was o, so an n marked as a repeat cannot be the PC's repeating key and
  // has to count as a fresh press. Dropping it by its flag alone would lose a typed letter.
  input.key_down(keyboard, key("KeyN", 'n', kRepeat), 0);
  input.text_input(keyboard, "n");
  input.key_up(keyboard, at("KeyN"));
  EXPECT_EQ(drain_queue(keyboard), (Queue{{0x31, 'n'}, {0x18, 'o'}, {0x31, 'n'}}));
  // The first n never got a release of its own, so the single key_up for n has to free the key
  // completely.
  EXPECT_FALSE(keyboard.is_held(0x31));
}

TEST(HostKeys, TextWithoutAKeyIsQueuedAlone) {
  vpc::Keyboard keyboard;
  host::KeyboardInput input;
  // The two UTF-8 bytes C3 A9 form one character, é, which is 130 in code page 437. With no key
  // pressed before it, each character is queued with scan code 0.
  input.text_input(keyboard, "\xC3\xA9x");
  EXPECT_EQ(drain_queue(keyboard), (Queue{{0, 130}, {0, 'x'}}));
}

TEST(HostKeys, SharedKeysReleaseWithTheLastAndFocusLossReleasesAll) {
  vpc::Keyboard keyboard;
  host::KeyboardInput input;
  input.key_down(keyboard, key("ControlLeft", 0, kCtrl), 0);
  input.key_down(keyboard, key("ControlRight", 0, kCtrl), 0);
  // Both Ctrl keys have scan code 0x1D. Releasing one must leave the scan code held while the
  // other is down; only the second release puts 0x9D on the port.
  input.key_up(keyboard, at("ControlLeft"));
  EXPECT_TRUE(keyboard.is_held(0x1D));
  input.key_up(keyboard, at("ControlRight"));
  EXPECT_FALSE(keyboard.is_held(0x1D));
  EXPECT_EQ(keyboard.data_port(), 0x9D);

  input.key_down(keyboard, key("KeyB", 'b', kNone), 0);
  // Losing focus means the key-up may never arrive, so releasing everything also has to send the
  // release code (0x30 | 0x80 = 0xB0) and cancel the pending repeat. Otherwise the B would go on
  // typing by itself.
  input.release_all(keyboard);
  EXPECT_FALSE(keyboard.is_held(0x30));
  EXPECT_EQ(keyboard.data_port(), 0xB0);
  EXPECT_FALSE(keyboard.next_repeat());
}

TEST(HostScreenArea, ThePictureGoesToACentredFourByThreeAreaPrescaledByWholeNumbers) {
  struct Case {
    int output_w, output_h;
    host::ScreenArea area;
    int picture_w, picture_h, fx, fy;
  };
  // At 1200x700 the height limits the area: 700 * 4 / 3 is 933 after rounding down, and the left
  // margin is (1200 - 933) / 2 = 133. The prescale factor rounds up, so 933 / 320 gives 3 and 700
  // / 200 gives 4. An area smaller than the picture, as in the last case, still gets a factor of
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
    const host::ScreenArea r = host::four_by_three_area(c.output_w, c.output_h);
    const std::string what = std::to_string(c.output_w) + "x" + std::to_string(c.output_h);
    EXPECT_EQ(r, c.area) << what;
    EXPECT_EQ(host::prescale_factor(r.width, c.picture_w), c.fx) << what;
    EXPECT_EQ(host::prescale_factor(r.height, c.picture_h), c.fy) << what;
  }
}

TEST(HostTicks, TicksComeOnTheirGridAndALongStallIsNotBurst) {
  host::TickSchedule ticks;
  // The first tick is due one whole period after time 0, and taking it at that exact moment
  // counts. Asking again at the same time gives none, since take_due uses up what it returns.
  EXPECT_EQ(ticks.take_due(vpc::kTickPeriod - 1), 0u);
  EXPECT_EQ(ticks.take_due(vpc::kTickPeriod), 1u);
  EXPECT_EQ(ticks.take_due(vpc::kTickPeriod), 0u);
  // Ticks 2, 3 and 4 are due by now. The 5 units of lateness do not carry over: the next tick
  // stays at 5 periods.
  EXPECT_EQ(ticks.take_due(4 * vpc::kTickPeriod + 5), 3u);
  EXPECT_EQ(ticks.next(), 5 * vpc::kTickPeriod);
  // Ticks 5 to 100 have come due, 96 in all, but after such a stall just one is handed out and the
  // rest are dropped. The schedule then resumes on its old grid at 101 periods, not one period
  // after the late call.
  EXPECT_EQ(ticks.take_due(100 * vpc::kTickPeriod + 7), 1u);
  EXPECT_EQ(ticks.next(), 101 * vpc::kTickPeriod);

  EXPECT_EQ(host::wait_milliseconds(0, 0), 0);
  // The arguments are the present time and the deadline. A deadline already past gives 0 rather
  // than a negative wait, and a fraction of a millisecond rounds up.
  EXPECT_EQ(host::wait_milliseconds(10, 5), 0);
  EXPECT_EQ(host::wait_milliseconds(0, 1), 1) << "a wait never ends before its deadline";
  EXPECT_EQ(host::wait_milliseconds(0, vpc::kTickPeriod), 55);
  // A day of nanosecond counts is 8.64e13. Multiplying that by a unit rate above about 213,000
  // before dividing would overflow 64 bits, so the conversion has to avoid the plain product.
  EXPECT_EQ(host::counts_to_time(1000000000ull * 3600 * 24, 1000000000ull),
            vpc::kUnitsPerSecond * 3600 * 24);
}

TEST(HostPresents, APictureIsTakenOnlyWhenItChangedAndAtMostOnceARefresh) {
  using Outcome = host::PresentThrottle::Outcome;
  // The DAC takes the entry number once and then red, green and blue in that order through the
  // data port. All three have to be written to complete an entry.
  const auto set_entry = [](vpc::Vga& vga, uint8_t entry, uint8_t red) {
    vga.out8(vpc::kDacWriteIndex, entry);
    for (const uint8_t c : {red, uint8_t{0}, uint8_t{0}}) vga.out8(vpc::kDacData, c);
  };
  vpc::Vga vga;
  vga.set_mode(0x13);  // every pixel shows entry 0
  host::PresentThrottle throttle;
  EXPECT_TRUE(throttle.pending(vga));
  EXPECT_EQ(throttle.take(vga, 0), Outcome::kNewPicture);
  EXPECT_FALSE(throttle.pending(vga));
  EXPECT_EQ(throttle.next_present(), vpc::kRefreshPeriod);

  set_entry(vga, 200, 0);  // the entry as it was: black
  EXPECT_TRUE(throttle.pending(vga));
  // A take that comes too soon must leave the change pending; the next line still finds it one
  // unit later.
  EXPECT_EQ(throttle.take(vga, vpc::kRefreshPeriod - 1), Outcome::kTooSoon);
  EXPECT_EQ(throttle.take(vga, vpc::kRefreshPeriod), Outcome::kSamePicture)
      << "a write that changed nothing";
  // The comparison above used up the pending write, so nothing is left to look at. Even this take
  // moves the next present to one period after its own time, from 3 periods to 4.
  EXPECT_EQ(throttle.take(vga, 3 * vpc::kRefreshPeriod), Outcome::kUnchanged);
  EXPECT_EQ(throttle.next_present(), 4 * vpc::kRefreshPeriod);

  set_entry(vga, 0, 63);
  set_entry(vga, 0, 62);  // two writes in one refresh period: one new picture
  EXPECT_EQ(throttle.take(vga, 4 * vpc::kRefreshPeriod), Outcome::kNewPicture);
  // The picture holds the state at the time of the take, so the 63 written first is never seen.
  EXPECT_EQ(throttle.picture().palette[0].r, 62);
}

TEST(HostPresents, EachTakenPictureIsTheVgasPictureWhateverWasWritten) {
  // Writes to the DAC alone take only the palette; every other write scans out again.
  struct Step {
    const char* what;
    void (*write)(vpc::Vga&);
  };
  // The steps build on one another in the same VGA, so their order matters: the first sets entry 5
  // before any pixel uses it, and the pixel after it does. The DAC write following the display
  // start checks that a palette-only update keeps the indices scanned out from the new start.
  const std::vector<Step> steps = {
      {"a DAC entry",
       [](vpc::Vga& vga) {
         vga.out8(vpc::kDacWriteIndex, 5);
         for (const uint8_t c : {63, 10, 0}) vga.out8(vpc::kDacData, c);
       }},
      {"a pixel", [](vpc::Vga& vga) { vga.memory_write(3, 5); }},
      {"a pixel and a DAC entry",
       [](vpc::Vga& vga) {
         vga.memory_write(4, 6);
         vga.out8(vpc::kDacWriteIndex, 6);
         for (const uint8_t c : {0, 63, 0}) vga.out8(vpc::kDacData, c);
       }},
      {"the display start",
       [](vpc::Vga& vga) {
         vga.out8(vpc::kCrtcIndexColour, 0x0D);
         vga.out8(vpc::kCrtcIndexColour + 1, 1);
       }},
      {"a DAC entry after the start",
       [](vpc::Vga& vga) {
         vga.out8(vpc::kDacWriteIndex, 5);
         for (const uint8_t c : {1, 2, 3}) vga.out8(vpc::kDacData, c);
       }},
      {"the mode", [](vpc::Vga& vga) { vga.set_mode(0x03); }},
  };
  vpc::Vga vga;
  vga.set_mode(0x13);
  host::PresentThrottle throttle;
  vpc::Time now = 0;
  ASSERT_EQ(throttle.take(vga, now), host::PresentThrottle::Outcome::kNewPicture);
  for (const Step& step : steps) {
    step.write(vga);
    // Each take needs a full refresh period since the one before, or it would return kTooSoon.
    now += vpc::kRefreshPeriod;
    EXPECT_EQ(throttle.take(vga, now), host::PresentThrottle::Outcome::kNewPicture) << step.what;
    vpc::Picture expected;
    // A fresh full scan-out is the reference, so a shortcut inside the throttle that left old
    // indices or palette entries behind would differ here.
    vga.scan_out(&expected);
    EXPECT_TRUE(throttle.picture() == expected) << step.what;
  }
}

}  // namespace
