#include "pc/vga.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "common/pc.h"
#include "tests/support/test_support.h"

namespace {

using namespace vk;

TEST(VgaDac, LatchesThreeComponentsAndAdvancesTheIndex) {
  vpc::Vga vga;
  vga.out8(0x3C8, 10);
  for (uint8_t v : {1, 2, 3, 4, 5, 70}) vga.out8(0x3C9, v);  // 70 keeps its low 6 bits
  EXPECT_EQ(vga.dac().entry(10), (vpc::Rgb6{1, 2, 3}));
  EXPECT_EQ(vga.dac().entry(11), (vpc::Rgb6{4, 5, 6}));
  EXPECT_EQ(vga.dac().write_index(), 12);

  // Two components, then a new index: the half-written entry is dropped.
  vga.out8(0x3C9, 9);
  vga.out8(0x3C9, 9);
  vga.out8(0x3C8, 20);
  vga.out8(0x3C9, 7);
  vga.out8(0x3C9, 8);
  vga.out8(0x3C9, 9);
  EXPECT_EQ(vga.dac().entry(12), (vpc::Rgb6{}));
  EXPECT_EQ(vga.dac().entry(20), (vpc::Rgb6{7, 8, 9}));

  vga.out8(0x3C8, 255);
  for (int i = 0; i < 3; ++i) vga.out8(0x3C9, 1);
  EXPECT_EQ(vga.dac().write_index(), 0) << "the index wraps after entry 255";
}

// Hosts skip work by these counters: a write the VGA ignores moves neither, and the DAC's
// ports move only the picture's, since they leave every pixel's palette entry as it was.
// A fresh VGA addresses its CRT controller at 3B4h, so 3D4h is nothing yet.
TEST(VgaChanges, EachPortWriteMovesTheCountersItCanAffect) {
  struct Case {
    uint16_t port;
    bool decoded;
    bool moves_indices;
  };
  for (const Case c : {Case{0x3C8, true, false}, Case{0x3C9, true, false}, Case{0x3C4, true, true},
                       Case{0x3CF, true, true}, Case{0x3B4, true, true}, Case{0x3D4, false, false},
                       Case{0x3C0, false, false}}) {
    vpc::Vga vga;
    EXPECT_EQ(vga.out8(c.port, 0), c.decoded) << std::hex << c.port;
    EXPECT_EQ(vga.changes(), c.decoded ? 1u : 0u) << std::hex << c.port;
    EXPECT_EQ(vga.index_changes(), c.moves_indices ? 1u : 0u) << std::hex << c.port;
  }
}

TEST(VgaMemory, ChainFourAndTheMapMaskChooseThePlanes) {
  vpc::Vga vga;
  vga.set_mode(0x13);
  vga.memory_write(0, 0x11);
  vga.memory_write(1, 0x22);
  vga.memory_write(7, 0x77);
  EXPECT_EQ(vga.memory().plane_byte(0, 0), 0x11);
  EXPECT_EQ(vga.memory().plane_byte(1, 0), 0x22);
  EXPECT_EQ(vga.memory().plane_byte(3, 4), 0x77);
  EXPECT_EQ(vga.memory().plane_byte(0, 1), 0) << "chain-4 uses every fourth byte of a plane";

  vga.out8(0x3C4, 0x04);
  vga.out8(0x3C5, 0x06);  // chain-4 off
  vga.out8(0x3C4, 0x02);
  vga.out8(0x3C5, 0x0A);  // planes 1 and 3
  vga.memory_write(5, 0x55);
  for (unsigned plane = 0; plane < 4; ++plane)
    EXPECT_EQ(vga.memory().plane_byte(plane, 5), (plane % 2 == 1) ? 0x55 : 0) << plane;
}

TEST(VgaScanOut, ModeThirteenShowsMemoryLinearlyAt320x200) {
  TestPc pc;
  pc.run([] {
    set_video_mode(0x13);
    write8(0xA000, 0, 1);
    write8(0xA000, 319, 2);
    write8(0xA000, 320, 3);
    write8(0xA000, 63999, 4);
  });
  const vpc::Picture picture = pc.picture();
  ASSERT_EQ(picture.width, 320);
  ASSERT_EQ(picture.height, 200);
  EXPECT_EQ(pixel(picture, 0, 0), 1);
  EXPECT_EQ(pixel(picture, 319, 0), 2);
  EXPECT_EQ(pixel(picture, 0, 1), 3);
  EXPECT_EQ(pixel(picture, 319, 199), 4);
}

// The 320x400 screen comes from the register writes themselves: leave out any one of the
// CRT controller writes and the picture is not the planar 320x400 one.
TEST(VgaScanOut, ThePlanarScreenComesFromTheRegisterWrites) {
  struct Write {
    uint16_t port;
    uint16_t value;
  };
  const std::vector<Write> writes = {
      {0x3C4, 0x0604}, {0x3C4, 0x0F02}, {0x3C2, 0xA3},
      {0x3D4, 0x4009}, {0x3D4, 0x0014}, {0x3D4, 0xE317},
  };
  struct Outcome {
    int height;
    bool planar_layout;
  };
  auto run_with = [&](size_t skipped) {
    static std::vector<Write> chosen;
    chosen.clear();
    for (size_t i = 0; i < writes.size(); ++i)
      if (i != skipped) chosen.push_back(writes[i]);
    TestPc pc;
    pc.run([] {
      set_video_mode(0x13);
      for (const Write& w : chosen) {
        if (w.port == 0x3C2) {
          out8(w.port, static_cast<uint8_t>(w.value));
        } else {
          out16(w.port, w.value);
        }
      }
      // Pixel (5, 300) of the planar screen: plane 1, byte 300 * 80 + 1.
      out16(0x3C4, 0x0202);
      write8(0xA000, 300 * 80 + 1, 77);
    });
    const vpc::Picture p = pc.picture();
    return Outcome{p.height, p.height == 400 && pixel(p, 5, 300) == 77};
  };

  const Outcome all = run_with(writes.size());
  EXPECT_EQ(all.height, 400);
  EXPECT_TRUE(all.planar_layout);
  for (size_t skipped : {size_t{3}, size_t{4}, size_t{5}}) {
    const Outcome o = run_with(skipped);
    EXPECT_FALSE(o.planar_layout) << "without write " << skipped;
  }
  EXPECT_EQ(run_with(3).height, 200) << "scan doubling stays on without the 09h write";
}

TEST(VgaScanOut, TheCrtControllerAnswersWhereTheMiscRegisterPutsIt) {
  vpc::Vga vga;
  vga.set_mode(0x13);
  vga.out8(0x3C2, 0x62);  // monochrome addressing: the controller moves to 3B4h
  vga.out8(0x3D4, 0x09);
  vga.out8(0x3D5, 0x40);
  EXPECT_EQ(vga.crtc().reg(0x09), 0x41);
  vga.out8(0x3B4, 0x09);
  vga.out8(0x3B5, 0x40);
  EXPECT_EQ(vga.crtc().reg(0x09), 0x40);
}

TEST(VgaMemory, OddEvenSendsEvenAddressesToPlaneZeroAndOddOnesToPlaneOne) {
  vpc::Vga vga;
  vga.set_mode(0x03);  // odd/even on, chain-4 off; the screen is blanks in light grey
  // Reads go by the address's low bit too: the blank in plane 0, its attribute in plane 1.
  EXPECT_EQ(vga.memory_read(0), 0x20);
  EXPECT_EQ(vga.memory_read(1), 0x07);
  EXPECT_EQ(vga.memory_read(3999), 0x07);

  vga.memory_write(0x100, 'A');
  vga.memory_write(0x101, 0x1F);
  struct Byte {
    unsigned plane;
    uint16_t address;
    uint8_t value;
  };
  const Byte bytes[] = {
      {0, 0x100, 'A'},  {1, 0x100, 0x1F},  // both land at the even address
      {0, 0x101, 0x20}, {1, 0x101, 0x07},  // the odd address of a plane is untouched
      {2, 0x100, 0x00}, {3, 0x100, 0x00},  // and planes 2 and 3 take nothing
  };
  for (const Byte& b : bytes)
    EXPECT_EQ(vga.memory().plane_byte(b.plane, b.address), b.value)
        << "plane " << b.plane << " at " << b.address;
  EXPECT_EQ(vga.memory_read(0x100), 'A');
  EXPECT_EQ(vga.memory_read(0x101), 0x1F);

  // The map mask still decides: with plane 1 off, an odd address writes nothing.
  vga.out8(0x3C4, 0x02);
  vga.out8(0x3C5, 0x01);
  vga.memory_write(0x203, 0x55);
  vga.memory_write(0x202, 0x66);
  EXPECT_EQ(vga.memory().plane_byte(1, 0x202), 0x07);
  EXPECT_EQ(vga.memory().plane_byte(0, 0x202), 0x66);
}

TEST(VgaCrtc, Register11hBit7ProtectsRegisters0To7ButTheLineCompareBit) {
  struct Case {
    const char* what;
    uint8_t register_11h;
    bool protects;
  };
  const Case cases[] = {
      {"mode 13h's own 8Eh", 0x8E, true},
      {"bit 7 alone", 0x80, true},
      {"every bit but 7", 0x7F, false},
      {"mode 13h's value with bit 7 cleared", 0x0E, false},
  };
  for (const Case& c : cases) {
    vpc::Vga vga;
    vga.set_mode(0x13);  // which leaves the registers protected
    vga.out8(0x3D4, 0x11);
    vga.out8(0x3D5, c.register_11h);
    std::array<uint8_t, 0x19> before{};
    for (uint8_t i = 0; i < before.size(); ++i) before[i] = vga.crtc().reg(i);
    // Every other register written with every bit flipped.
    for (uint8_t i = 0; i < before.size(); ++i) {
      if (i == 0x11) continue;
      vga.out8(0x3D4, i);
      vga.out8(0x3D5, static_cast<uint8_t>(~before[i]));
    }
    for (uint8_t i = 0; i < before.size(); ++i) {
      uint8_t want = static_cast<uint8_t>(~before[i]);
      if (i == 0x11) want = c.register_11h;
      if (c.protects && i < 7) want = before[i];
      if (c.protects && i == 7) want = static_cast<uint8_t>(before[i] ^ 0x10);
      EXPECT_EQ(vga.crtc().reg(i), want) << c.what << ", register " << std::hex << int(i);
    }
  }
}

TEST(VgaCrtc, AProtectedWriteLeavesThePictureAsItWas) {
  TestPc pc;
  std::vector<int> widths;
  pc.run([&] {
    set_video_mode(0x13);
    out16(0x3D4, 0x2701);  // horizontal display end 27h: 40 characters, 160 pixels
    widths.push_back(pc.picture().width);
    out16(0x3D4, 0x0E11);  // register 11h without bit 7
    out16(0x3D4, 0x2701);
    widths.push_back(pc.picture().width);
  });
  EXPECT_EQ(widths, (std::vector<int>{320, 160}));
}

TEST(VgaModeSet, ClearsMemoryAndShowsTextModeAtItsSize) {
  TestPc pc;
  pc.run([] {
    set_video_mode(0x13);
    write8(0xA000, 100, 9);
    set_video_mode(0x13);
  });
  EXPECT_EQ(pixel(pc.picture(), 100, 0), 0);
  pc.run([] { set_video_mode(0x03); });
  EXPECT_EQ(pc.picture().width, 640);
  EXPECT_EQ(pc.picture().height, 400);
}

TEST(RomCharacterTable, HoldsThePcGlyphsAndWrapsInItsSegment) {
  TestPc pc;
  std::vector<uint8_t> a(8), wrapped(8);
  pc.run([&] {
    for (uint16_t r = 0; r < 8; ++r) {
      a[r] = read8(0xF000, static_cast<uint16_t>(0xFA6E + 8 * 'A' + r));
      // Code 178 from row 2 on reads F000:0000 onwards, past the table's end.
      wrapped[r] = read8(0xF000, static_cast<uint16_t>(0xFA6E + 8 * 178 + r));
    }
  });
  EXPECT_EQ(a, (std::vector<uint8_t>{0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}));
  EXPECT_EQ(wrapped, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
