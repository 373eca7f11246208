// Keys typed faster than the program reads them wait in the host until the BIOS queue has
// room; pasted text is typed the same way.
#include "host/shared/key_backlog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/shared/keyboard_input.h"
#include "pc/keyboard.h"
#include "pc/pc_keys.h"
#include "tests/support/test_support.h"

namespace {

using Queue = std::vector<std::pair<int, int>>;  // (scan, character)

// A host key event, at a position of each PC key's own.
host::HostKeyEvent key_event(vpc::PcKeyId key, char layout_letter = 0) {
  host::HostKeyEvent e;
  e.position = static_cast<uint32_t>(key);
  e.key = key;
  e.layout_letter = layout_letter;
  return e;
}

// A tap of a letter key as a window reports it: down, its text, up.
void tap(host::KeyBacklog& backlog, char letter) {
  const host::HostKeyEvent down = key_event(vpc::find_key(std::string(1, letter))->id, letter);
  backlog.key_down(down);
  backlog.text_input(std::string(1, letter));
  backlog.key_up(down.position);
}

// What a program reading one key at a time gets while the host hands over after each.
// A program that reads the BIOS queue, as apply does, once it has asked it for a key.
void reads_the_queue(vpc::Keyboard& keyboard) {
  // Without this mark the backlog does not wait for room: it hands over everything at once and
  // what the queue cannot hold is lost, as AProgramThatReadsOnlyPortSixtyGetsEveryKeyAtOnce shows.
  // It must come before the first hand_over.
  keyboard.mark_queue_read();
}

std::string read_all(host::KeyBacklog& backlog, host::KeyboardInput& input,
                     vpc::Keyboard& keyboard) {
  std::string read;
  backlog.hand_over(input, keyboard, 0);
  while (!keyboard.queue_empty()) {
    read += static_cast<char>(keyboard.take().character);
    backlog.hand_over(input, keyboard, 0);
  }
  return read;
}

TEST(KeyBacklog, ThirtyKeysTypedAtOnceAllArriveInOrder) {
  vpc::Keyboard keyboard;
  reads_the_queue(keyboard);
  host::KeyboardInput input;
  host::KeyBacklog backlog;
  const std::string typed = "thequickbrownfoxjumpsoverthela";
  ASSERT_EQ(typed.size(), 30u);
  for (const char c : typed) tap(backlog, c);

  EXPECT_TRUE(backlog.hand_over(input, keyboard, 0));
  EXPECT_EQ(keyboard.queue_size(), vpc::Keyboard::kQueueCapacity);
  EXPECT_FALSE(backlog.empty());
  EXPECT_FALSE(backlog.hand_over(input, keyboard, 0)) << "nothing fits in the full queue";
  EXPECT_EQ(read_all(backlog, input, keyboard), typed);
  EXPECT_TRUE(backlog.empty());
  EXPECT_FALSE(keyboard.is_held(0x1E)) << "every key that went down came up";
}

TEST(KeyBacklog, AWaitingKeyHoldsBackTheEventsAfterIt) {
  vpc::Keyboard keyboard;
  reads_the_queue(keyboard);
  host::KeyboardInput input;
  host::KeyBacklog backlog;
  for (int i = 0; i < 15; ++i) keyboard.queue_character('.');
  tap(backlog, 'x');
  host::HostKeyEvent shift = key_event(vpc::PcKeyId::kLeftShift);
  shift.shift = true;
  backlog.key_down(shift);  // needs no room, but comes after the x
  backlog.hand_over(input, keyboard, 0);
  EXPECT_EQ(keyboard.data_port(), 0) << "neither the x nor the Shift reached the port";
  EXPECT_FALSE(keyboard.is_held(0x2A));

  keyboard.take();
  backlog.hand_over(input, keyboard, 0);
  EXPECT_EQ(keyboard.data_port(), 0x2A) << "the x went down and up, then Shift went down";
  EXPECT_TRUE(keyboard.is_held(0x2A));
  EXPECT_TRUE(backlog.empty());
  Queue queue = drain_queue(keyboard);
  EXPECT_EQ(queue.back(), (std::pair<int, int>{0x2D, 'x'}));
}

TEST(KeyBacklog, PastedTextIsTypedAsTheUsKeysWouldQueueIt) {
  struct Case {
    const char* what;
    const char* text;
    Queue queue;
  };
  const std::vector<Case> cases = {
      {"letters, shifted and not", "aB", {{0x1E, 'a'}, {0x30, 'B'}}},
      {"digits, space, punctuation", "1 ?", {{0x02, '1'}, {0x39, ' '}, {0x35, '?'}}},
      {"each kind of line end is one Enter",
       "a\r\nb\nc\rd",
       {{0x1E, 'a'}, {0x1C, 13}, {0x30, 'b'}, {0x1C, 13}, {0x2E, 'c'}, {0x1C, 13}, {0x20, 'd'}}},
      {"two line ends are two Enters", "\n\n", {{0x1C, 13}, {0x1C, 13}}},
      {"a tab is a Tab", "\t", {{0x0F, 9}}},
      {"code page 437 characters have no key of their own",
       "\xC3\xA9\xC3\xB1\xE2\x96\x91",
       {{0, 130}, {0, 164}, {0, 176}}},
      {"characters code page 437 lacks, control characters and malformed bytes are skipped",
       "\xE2\x82\xAC\x01\x1B\x7F\xFFz",
       {{0x2C, 'z'}}},
  };
  for (const Case& c : cases) {
    vpc::Keyboard keyboard;
    reads_the_queue(keyboard);
    host::KeyboardInput input;
    host::KeyBacklog backlog;
    backlog.paste(c.text);
    backlog.hand_over(input, keyboard, 0);
    EXPECT_EQ(drain_queue(keyboard), c.queue) << c.what;
  }
}

TEST(KeyBacklog, APasteLongerThanTheQueueIsTypedAsTheProgramReads) {
  vpc::Keyboard keyboard;
  reads_the_queue(keyboard);
  host::KeyboardInput input;
  host::KeyBacklog backlog;
  const std::string text = "pasted text longer than fifteen characters";
  backlog.paste(text);
  tap(backlog, 'k');  // typed after the paste, so it comes after it
  backlog.hand_over(input, keyboard, 0);
  EXPECT_EQ(keyboard.queue_size(), vpc::Keyboard::kQueueCapacity);
  EXPECT_EQ(read_all(backlog, input, keyboard), text + "k");
}

TEST(KeyBacklog, PastedCharactersWaitingAreBoundedAndTheRestIsCounted) {
  vpc::Keyboard keyboard;
  reads_the_queue(keyboard);
  host::KeyboardInput input;
  host::KeyBacklog backlog;
  const size_t limit = host::KeyBacklog::kPasteLimit;
  // Line ends and skipped characters count as what they type: an Enter, nothing.
  const std::string first = std::string(limit - 2, 'a') + "\r\n\x01" + "b" + "cd";
  EXPECT_EQ(backlog.paste(first), 2u) << "the c and the d are left out";
  EXPECT_EQ(backlog.paste("more"), 4u) << "nothing fits while the first paste waits";
  tap(backlog, 'k');  // a key typed after the paste is still typed
  EXPECT_EQ(read_all(backlog, input, keyboard), std::string(limit - 2, 'a') + "\rbk");
  EXPECT_EQ(backlog.paste("again"), 0u) << "a paste typed out frees its room";
  EXPECT_EQ(read_all(backlog, input, keyboard), "again");

  backlog.paste("gone");
  backlog.clear();
  EXPECT_TRUE(backlog.empty());
  EXPECT_EQ(backlog.paste(std::string(limit, 'x')), 0u) << "clear frees the room too";
}

TEST(KeyBacklog, ALongPasteLosesNoCharacterAndNoLineEndBetweenItsPieces) {
  // Five bytes a round, so that some offset puts each of them at any boundary.
  const std::string round = "\xE2\x96\x91\r\n";  // a shade, CR LF
  for (size_t offset = 0; offset < round.size(); ++offset) {
    vpc::Keyboard keyboard;
    reads_the_queue(keyboard);
    host::KeyboardInput input;
    host::KeyBacklog backlog;
    std::string text(offset, 'a');
    std::string typed(offset, 'a');
    for (int i = 0; i < 1700; ++i) {
      text += round;
      typed += "\xB0\r";
    }
    EXPECT_EQ(backlog.paste(text), 0u);
    EXPECT_EQ(read_all(backlog, input, keyboard), typed) << "offset " << offset;
  }
}

TEST(KeyBacklog, FocusLossReleasesAtOnceAndAgainAfterAKeyStillWaiting) {
  vpc::Keyboard keyboard;
  reads_the_queue(keyboard);
  host::KeyboardInput input;
  host::KeyBacklog backlog;
  backlog.key_down(key_event(vpc::PcKeyId::kA, 'a'));
  backlog.text_input("a");
  backlog.hand_over(input, keyboard, 0);
  ASSERT_TRUE(keyboard.is_held(0x1E));
  for (int i = 0; i < 14; ++i) keyboard.queue_character('.');
  backlog.key_down(key_event(vpc::PcKeyId::kB, 'b'));  // waits: the queue is full
  backlog.text_input("b");
  backlog.hand_over(input, keyboard, 0);
  ASSERT_FALSE(backlog.empty());

  backlog.focus_lost(input, keyboard);
  EXPECT_FALSE(keyboard.is_held(0x1E)) << "the held a is released at once";
  EXPECT_FALSE(keyboard.next_repeat());
  keyboard.take();
  backlog.hand_over(input, keyboard, 0);
  EXPECT_TRUE(backlog.empty());
  EXPECT_FALSE(keyboard.is_held(0x30)) << "the b went down, and its release did not come";
  EXPECT_EQ(keyboard.data_port(), 0xB0);
}

TEST(KeyBacklog, AProgramThatReadsOnlyPortSixtyGetsEveryKeyAtOnce) {
  vpc::Keyboard keyboard;  // never read, as info never reads it
  host::KeyboardInput input;
  host::KeyBacklog backlog;
  for (const char c : std::string("twentyletterstotypei")) tap(backlog, c);
  backlog.key_down(key_event(vpc::PcKeyId::kRight));
  backlog.hand_over(input, keyboard, 0);
  EXPECT_TRUE(backlog.empty());
  EXPECT_EQ(keyboard.data_port(), 0x4D) << "the arrow is on the port at once";
  EXPECT_EQ(keyboard.queue_size(), vpc::Keyboard::kQueueCapacity) << "the rest was dropped";
}

TEST(KeyBacklog, InputMethodTextLongerThanTheQueueGoesOnceTheQueueIsEmpty) {
  vpc::Keyboard keyboard;
  reads_the_queue(keyboard);
  host::KeyboardInput input;
  host::KeyBacklog backlog;
  keyboard.queue_character('.');
  backlog.text_input("abcdefghijklmnopqrst");  // 20 characters in one event
  backlog.hand_over(input, keyboard, 0);
  EXPECT_EQ(keyboard.queue_size(), 1u);
  keyboard.take();
  backlog.hand_over(input, keyboard, 0);
  EXPECT_TRUE(backlog.empty());
  EXPECT_EQ(keyboard.queue_size(), vpc::Keyboard::kQueueCapacity);
}

}  // namespace
