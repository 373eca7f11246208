#pragma once
#include <cstdint>

// Data built into the programs from the files in this directory (see CMakeLists.txt).
namespace assets {

// The PC ROM BIOS 8x8 graphics character table for codes 0..127: 8 bytes a code, top row
// first, bit 7 the leftmost pixel (rom_font_8x8.bin; its source is in rom_font_8x8.txt).
extern const uint8_t rom_font_8x8[1024];

// The group's logo: 212 x 24 one-byte pixels, row-major, 0 transparent (logo.pgm).
extern const uint8_t logo_image[5088];

// The nine 78-character art lines of the application file's banner, in code page 437,
// one after the other without separators (banner.cp437).
extern const uint8_t banner_art[9 * 78];

}  // namespace assets
