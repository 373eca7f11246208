#pragma once
#include <cstdint>

// The PC's fixed numbers as the programs use them: where things lie in memory, the video
// modes, the I/O ports and the interrupt vectors.

namespace vk {

// ---- memory, by segment and offset ----
inline constexpr uint16_t kDisplaySegment = 0xA000;  // the VGA's display memory
inline constexpr uint16_t kBiosDataSegment = 0x0040;
inline constexpr uint16_t kTickCountLow = 0x006C;  // the BIOS tick counter's two words
inline constexpr uint16_t kTickCountHigh = 0x006E;
inline constexpr uint16_t kRomSegment = 0xF000;
inline constexpr uint16_t kGlyphTable = 0xFA6E;  // the ROM's 8x8 glyphs, 8 bytes a code

// ---- video modes of INT 10h function 00h ----
inline constexpr uint8_t kTextMode80x25 = 0x03;        // in 16 colours
inline constexpr uint8_t kGraphicsMode320x200 = 0x13;  // in 256 colours

// ---- I/O ports ----
inline constexpr uint16_t kKeyboardDataPort = 0x60;
inline constexpr uint16_t kScreenTextPort = 0xEC;      // the text drawn, for readers
inline constexpr uint8_t kScreenTextListening = 0x54;  // read there while a host listens
inline constexpr uint16_t kMiscOutputPort = 0x3C2;     // the miscellaneous output register
inline constexpr uint16_t kSequencerPort = 0x3C4;      // index; the data port follows
inline constexpr uint16_t kDacWriteIndexPort = 0x3C8;
inline constexpr uint16_t kDacDataPort = 0x3C9;
inline constexpr uint16_t kCrtcPort = 0x3D4;  // index, with colour addressing; data follows

// ---- interrupt vectors ----
inline constexpr uint8_t kTimerTickVector = 0x1C;
inline constexpr uint8_t kCtrlBreakVector = 0x23;

}  // namespace vk
