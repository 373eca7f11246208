// The BIOS keyboard queue: fifteen keys, and a sixteenth dropped whichever way it comes.
#include "pc/keyboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/pc.h"
#include "tests/support/test_support.h"

namespace {

using namespace vk;

// Key n (0..15): make code 2 + n, character 'a' + n.
uint8_t make_code(int n) {
  return static_cast<uint8_t>(0x02 + n);
}
uint8_t character(int n) {
  return static_cast<uint8_t>('a' + n);
}

TEST(BiosKeyQueue, HoldsFifteenKeysAndDropsTheSixteenth) {
  struct Way {
    const char* what;
    // Called with n from 0 to 15 in turn, then once more with 15 after the queue is drained.
    std::function<void(vpc::Keyboard&, int n)> put;
    bool scan_codes;  // whether the queue entries carry the key's scan code
  };
  const Way ways[] = {
      {"typed",
       [](vpc::Keyboard& k, int n) {
         k.press(make_code(n), character(n), 0);
         k.release(make_code(n));
       },
       true},
      {"typed, the character after the key",
       [](vpc::Keyboard& k, int n) {
         k.press(make_code(n), std::nullopt, 0);
         k.attach_character(character(n));
         k.release(make_code(n));
       },
       true},
      {"without a key", [](vpc::Keyboard& k, int n) { k.queue_character(character(n)); }, false},
      {"stored by a program",
       [](vpc::Keyboard& k, int n) {
         k.store(vpc::BiosKey{make_code(n), character(n)});
       },
       true},
  };
  for (const Way& way : ways) {
    vpc::Keyboard keyboard;
    for (int n = 0; n < 16; ++n) way.put(keyboard, n);
    // Sixteen puts went in; the drain gives what was kept and empties the queue for the put below.
    const std::vector<std::pair<int, int>> queued = drain_queue(keyboard);
    std::vector<std::pair<int, int>> want;
    // A character queued without a key has scan code 0; the other ways give key 3, say, as the
    // pair 0x05, 'd'.
    for (int n = 0; n < 15; ++n) want.emplace_back(way.scan_codes ? make_code(n) : 0, character(n));
    EXPECT_EQ(queued, want) << way.what << ": the first fifteen, in order";

    // Taken keys make room again.
    way.put(keyboard, 15);
    // Key 15 was dropped before; with the queue drained it goes in and is the first out.
    ASSERT_FALSE(keyboard.queue_empty()) << way.what;
    EXPECT_EQ(keyboard.take().character, character(15)) << way.what;
  }
}

TEST(BiosKeyQueue, ADroppedKeyStillReachesPortSixty) {
  vpc::Keyboard keyboard;
  for (int n = 0; n < 16; ++n) keyboard.press(make_code(n), character(n), 0);
  // Key 15 found the queue full, yet the port shows its code 0x11, and after the release 0x91, the
  // same code with bit 7 set.
  EXPECT_EQ(keyboard.data_port(), make_code(15));
  keyboard.release(make_code(15));
  EXPECT_EQ(keyboard.data_port(), make_code(15) | 0x80);
}

TEST(BiosKeyQueue, AHeldKeyRepeatsIntoAFullQueueNoFurther) {
  // Held for 2.5 s: the press and 21 repeats, of which the queue keeps fifteen.
  vpc::Keyboard keyboard;
  keyboard.press(0x1E, 'a', 0);
  // The first repeat comes after the delay and the other 20 one period apart; with the press that
  // makes 22 characters for fifteen places.
  keyboard.run_repeats(vpc::kTypematicDelay + 20 * vpc::kTypematicPeriod);
  EXPECT_EQ(drain_queue(keyboard), (std::vector<std::pair<int, int>>(15, {0x1E, 'a'})));
}

TEST(BiosKeyQueue, AProgramThatStoresKeysLearnsWhenTheQueueIsFull) {
  TestPc pc;
  std::vector<bool> stored;
  uint8_t first = 0;
  pc.run([&] {
    // Here a full queue shows in the return value: the calls for 'a' to 'o' give true, the one for
    // 'p' false.
    for (int n = 0; n < 16; ++n) stored.push_back(store_key(make_code(n), character(n)));
    first = read_key();
    stored.push_back(store_key(make_code(15), character(15)));
  });
  std::vector<bool> want(15, true);
  want.push_back(false);
  want.push_back(true);  // after a key was taken
  EXPECT_EQ(stored, want);
  EXPECT_EQ(first, 'a');
}

TEST(BiosKeyQueue, AProgramReadsTheFifteenKeysAndThenWaits) {
  // All sixteen keys arrive at the program's first wait.
  TestPc pc;
  int waits = 0;
  pc.host.on_idle = [&](vpc::Machine& m) {
    // The program's loop has no end of its own, so the second wait throws to stop the run, and the
    // run returns the code thrown.
    if (++waits > 1) throw vpc::HostStop{KeyFeed::kRanOut};
    for (int n = 0; n < 16; ++n) {
      m.keyboard().press(make_code(n), character(n), 0);
      m.keyboard().release(make_code(n));
    }
  };
  std::string read;
  EXPECT_EQ(pc.run([&] {
    for (;;) read += static_cast<char>(read_key());
  }),
            KeyFeed::kRanOut);
  EXPECT_EQ(read, "abcdefghijklmno");
  EXPECT_EQ(waits, 2) << "the sixteenth read waits";
}

}  // namespace
