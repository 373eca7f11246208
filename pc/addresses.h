#pragma once
#include <cstdint>

// The fixed numbers of the PC as its devices answer to them: where memory lies, the
// video modes the BIOS offers, the I/O ports and the interrupt vectors.

namespace vpc {

// ---- memory, by segment and offset ----
inline constexpr uint16_t kDisplaySegment = 0xA000;  // the VGA's 64 KB window
inline constexpr uint16_t kBiosDataSegment = 0x0040;
inline constexpr uint16_t kTickCounterOffset = 0x006C;  // 32 bits, lowest byte first
inline constexpr uint16_t kRomSegment = 0xF000;
inline constexpr uint16_t kRomFontOffset = 0xFA6E;  // the 8x8 glyphs of codes 0..127

// ---- video modes of INT 10h function 00h ----
inline constexpr uint8_t kTextMode80x25 = 0x03;        // in 16 colours
inline constexpr uint8_t kGraphicsMode320x200 = 0x13;  // in 256 colours

// ---- I/O ports ----
inline constexpr uint16_t kKeyboardDataPort = 0x60;
// Where the programs report the text they draw (pc/screen_text.h); no device of the
// PC answers there.
inline constexpr uint16_t kScreenTextPort = 0xEC;
inline constexpr uint8_t kScreenTextListening = 0x54;  // what it reads as when kept
inline constexpr uint16_t kMiscOutputWrite = 0x3C2;
inline constexpr uint16_t kSequencerIndex = 0x3C4;
inline constexpr uint16_t kSequencerData = 0x3C5;
inline constexpr uint16_t kDacWriteIndex = 0x3C8;
inline constexpr uint16_t kDacData = 0x3C9;
inline constexpr uint16_t kMiscOutputRead = 0x3CC;
inline constexpr uint16_t kGraphicsIndex = 0x3CE;
inline constexpr uint16_t kGraphicsData = 0x3CF;
// The CRT controller's index port; its data port is the next. The miscellaneous output
// register chooses between the two places.
inline constexpr uint16_t kCrtcIndexColour = 0x3D4;
inline constexpr uint16_t kCrtcIndexMono = 0x3B4;

// ---- interrupt vectors ----
inline constexpr uint8_t kTimerTickVector = 0x1C;
inline constexpr uint8_t kCtrlBreakVector = 0x23;

}  // namespace vpc
