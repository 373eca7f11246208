// The machine's own rules: what the end of a process puts back, a jump where no code is,
// DOS's memory, and when a program counts as waiting.
#include "pc/machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/pc.h"
#include "host/shared/output_sinks.h"
#include "tests/support/test_support.h"

namespace {

using namespace vk;

TEST(Machine, TheEndOfAProcessPutsDossBreakHandlerBack) {
  TestPc pc;
  EXPECT_EQ(pc.run([] {
    dos_set_vector(kCtrlBreakVector, far_address_of([] {}));
    dos_exit(7);
  }),
            7);
  EXPECT_EQ(pc.machine->vector(0x23), vpc::Machine::kDosBreakHandler);
  // The next program on the same machine ends at Ctrl-Break, as DOS's handler does.
  pc.host.on_idle = [](vpc::Machine& m) { m.request_close(); };
  EXPECT_EQ(pc.run([] {
    read_key();
    dos_exit(9);
  }),
            0);
}

TEST(Machine, AJumpWhereNoCodeIsStopsTheRunLoudly) {
  TestPc pc;
  EXPECT_THROW(pc.run([] { call_interrupt_handler(FarPtr{0x2000, 0x0010}); }), std::runtime_error);
}

TEST(MemoryArena, GivesParagraphsFirstFitAndRefusesWhatDoesNotFit) {
  vpc::MemoryArena arena(200000);
  uint8_t* a = arena.allocate(64000);
  uint8_t* b = arena.allocate(64000);
  uint8_t* c = arena.allocate(64000);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(b - a, 64000);
  EXPECT_EQ(arena.allocate(8001), nullptr) << "8000 bytes are left, in whole paragraphs";
  EXPECT_TRUE(arena.release(b));
  EXPECT_FALSE(arena.release(b)) << "a block is released once";
  EXPECT_EQ(arena.allocate(5088), b) << "first fit reuses the freed run";
  EXPECT_EQ(arena.blocks_in_use(), 3u);
}

TEST(MemoryArena, HoldsAtMostAPcsConventionalMemory) {
  vpc::MemoryArena whole(vpc::kConventionalMemoryBytes);
  uint8_t* all = whole.allocate(vpc::kConventionalMemoryBytes);
  ASSERT_NE(all, nullptr) << "all 640 KB in one block";
  std::fill(all, all + vpc::kConventionalMemoryBytes, uint8_t{0xAA});
  EXPECT_EQ(whole.allocate(1), nullptr);
  for (const uint32_t bytes : {vpc::kConventionalMemoryBytes + 1, 0xFFFFFFF0u, 0xFFFFFFFFu})
    EXPECT_THROW(vpc::MemoryArena{bytes}, std::length_error) << bytes;
}

// A host that only counts the program's waits.
class CountingHost : public vpc::Host {
 public:
  void idle(vpc::Machine&) override { ++idles; }
  int idles = 0;
};

TEST(MachineWaiting, ReReadingTheTickCounterOrPortSixtyWithoutNewsIsAWait) {
  // The program's steps: T reads the tick counter's low word at 0040:006C, Z the same word
  // as 0000:046C, H its high word; K reads port 60h, P port 3CCh; t is a tick, k a key
  // going down and r its release. After each step, how many waits there have been.
  struct Case {
    const char* what;
    std::string steps;
    std::string waits;
  };
  const Case cases[] = {
      {"the first look is none, then every second stale read", "TTTTTTT", "0011223"},
      {"a tick is news and starts the count again", "TTtTTT", "000001"},
      {"the same word by another segment", "ZZZ", "001"},
      {"the high word is no wait", "HHHHHH", "000000"},
      {"every fourth read of port 60h without news", "KKKKKKKK", "00011112"},
      {"a key going down is news", "KKKkKKKKK", "000000001"},
      {"so is its release", "kKKKrKKKKK", "0000000001"},
      {"the two counts are kept apart", "TKTKKTK", "0000012"},
      {"other ports are no wait", "PPPPPPPP", "00000000"},
  };
  for (const Case& c : cases) {
    CountingHost host;
    host::StringSink output;
    vpc::Machine machine(vpc::MachineConfig{}, host, output);
    std::string waits;
    const int status = machine.run([&] {
      for (const char step : c.steps) {
        vpc::Machine& m = vpc::Machine::active();
        switch (step) {
          case 'T':
            read16(0x40, 0x6C);
            break;
          case 'Z':
            read16(0x0000, 0x046C);
            break;
          case 'H':
            read16(0x40, 0x6E);
            break;
          case 'K':
            in8(0x60);
            break;
          case 'P':
            in8(0x3CC);
            break;
          case 't':
            m.timer_tick();
            break;
          case 'k':
            m.keyboard().press(0x1E, 'a', 0);
            break;
          case 'r':
            m.keyboard().release(0x1E);
            break;
          default:
            FAIL() << "no step " << step;
        }
        waits += static_cast<char>('0' + host.idles);
      }
    });
    EXPECT_EQ(status, 0) << c.what;
    EXPECT_EQ(waits, c.waits) << c.what << ": " << c.steps;
  }
}

TEST(MachineWaiting, TicksGoUnobservedOnlyInAWaitForAKeyWithoutATickHandler) {
  // Each wait: what the program waits in, whether it has put a handler on the timer tick,
  // and whether a real-time host may leave the ticks until something else wakes it.
  struct Case {
    const char* what;
    bool hook_the_tick;
    void (*wait)();
    bool unobserved;
  };
  const auto poll_port = [] {
    for (int i = 0; i < 4; ++i) in8(0x60);
  };
  const auto poll_ticks = [] {
    for (int i = 0; i < 3; ++i) read16(0x40, 0x6C);  // the third read is the first wait
  };
  const auto take_a_key = [] { read_key(); };
  const Case cases[] = {
      {"info's page: polling port 60h", false, poll_port, true},
      {"read_key", false, take_a_key, true},
      {"a page-turn's frame: re-reading the tick counter", false, poll_ticks, false},
      {"apply's form: read_key with the palette on the tick", true, take_a_key, false},
      {"polling port 60h with a tick handler", true, poll_port, false},
  };
  for (const Case& c : cases) {
    TestPc pc;
    std::vector<bool> seen;
    pc.host.on_idle = [&](vpc::Machine& m) {
      seen.push_back(m.ticks_unobserved());
      m.keyboard().press(0x1E, 'a', 0);
    };
    pc.run([&] {
      if (c.hook_the_tick) dos_set_vector(kTimerTickVector, far_address_of([] {}));
      c.wait();
    });
    EXPECT_EQ(seen, std::vector<bool>{c.unobserved}) << c.what;
  }
}

}  // namespace
