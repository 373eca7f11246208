#pragma once
#include <cstdint>

// The fixed numbers of the PC: where memory lies, the video modes the BIOS offers, the
// I/O ports and the interrupt vectors. The devices answer to them and program code uses
// them (common/pc.h makes them its own), so each is defined here alone.

namespace vpc {
inline namespace addresses {

// ---- memory, by segment and offset ----
inline constexpr uint16_t kDisplaySegment = 0xA000;  // the VGA's 64 KB window
inline constexpr uint16_t kBiosDataSegment = 0x0040;
// The BIOS tick counter: 32 bits, lowest byte first; a 16-bit read takes a word at a time.
inline constexpr uint16_t kTickCountLow = 0x006C;
inline constexpr uint16_t kTickCountHigh = 0x006E;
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

}  // namespace addresses
}  // namespace vpc
