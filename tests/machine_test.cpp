#include <gtest/gtest.h>

#include "common/pc.h"
#include "tests/test_support.h"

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

}  // namespace
