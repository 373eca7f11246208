#pragma once
// A narrow row's pixels a block at a time, eight with AVX2 or four with WebAssembly SIMD:
// each the blend of a picture pixel and its right neighbour (weight 0 for a pixel shown
// alone), rounded as the one-at-a-time blends round, with the same blend in 16ths for the
// rows between two.
#include <array>
#include <cstddef>
#include <cstdint>

namespace host {

#if defined(__wasm_simd128__)
inline constexpr size_t kColumnBlockPixels = 4;
// Four narrow pixels: byte `i` of them comes from byte shuffle[i] of the four picture
// pixels at `first` (blended with byte shuffle[i] of the four at first + 1) by
// weights[i / 4] / 1024, each pixel's weight repeated for its four bytes.
// blends[i] is all ones where pixel `i` blends two columns, 0 where it shows one alone.
struct alignas(16) ColumnBlock {
  std::array<int16_t, 16> weights;
  std::array<uint8_t, 16> shuffle;
  std::array<uint32_t, 4> blends;
  uint32_t first;
};
#else
inline constexpr size_t kColumnBlockPixels = 8;
// Eight narrow pixels: pixel `i` blends picture pixels first + lanes[i] and the one after
// it by weights[4 * i'] / 1024, the weight repeated for each of its four bytes in the
// order the blend unpacks them (pixels 0, 1, 4, 5, then 2, 3, 6, 7).
// blends[i] is all ones where pixel `i` blends two columns, 0 where it shows one alone.
struct alignas(32) ColumnBlock {
  std::array<int16_t, 32> weights;
  std::array<uint32_t, 8> lanes;
  std::array<uint32_t, 8> blends;
  uint32_t first;
};
#endif

// Whether this processor blends in blocks.
bool column_blocks_available();

// The block whose pixel `i` blends picture pixels first + lanes[i] and the one after it by
// weight[i] / 1024 (0: the first alone), laid out as it needs; each lane is below
// kColumnBlockPixels.
ColumnBlock column_block(uint32_t first, const std::array<uint32_t, kColumnBlockPixels>& lanes,
                         const std::array<uint16_t, kColumnBlockPixels>& weight);

// `count` blocks of narrow pixels from `pixels` (a picture row through the palette, with
// room for a block's pixels past its last) into `narrow`, and each pixel's bytes in 16ths,
// four 16-bit words a pixel, into `sixteenths`.
void blend_column_blocks(const ColumnBlock* blocks, size_t count, const uint32_t* pixels,
                         uint32_t* narrow, uint16_t* sixteenths);

// The narrow row between two made by blend_column_blocks, `take` 256ths of the way from
// `top` to `bottom`, byte by byte; where a column blends, from their 16ths instead, `down`
// 512ths of the way, each component rounded once.
void blend_row_blocks(const ColumnBlock* blocks, size_t count, const uint32_t* top,
                      const uint32_t* bottom, const uint16_t* top_16ths,
                      const uint16_t* bottom_16ths, uint16_t take, uint16_t down, uint32_t* narrow);

// The same, byte by byte alone, for `pixels` narrow pixels (rounded up to a block's) of
// rows in which no column blends.
void blend_row_bytes(const uint32_t* top, const uint32_t* bottom, size_t pixels, uint16_t take,
                     uint32_t* narrow);

// Narrow rows in pairs, where the backend has them (WebAssembly): narrow pixel 2c shows
// picture column c alone and 2c + 1 blends it with column c + 1, so that the pixels shown
// alone need no blend and each blend only its own.
#if defined(__wasm_simd128__)
inline constexpr bool kColumnPairs = true;
#else
inline constexpr bool kColumnPairs = false;
#endif

// The pairs of `columns` picture columns (rounded up to four) from `pixels` (a picture row
// through the palette, with room for four pixels past the last): each blend by
// weights[4c] / 1024, the weight of column c repeated for its four bytes; the blends' bytes
// in 16ths, four words a column, into `sixteenths`.
void pair_row(const uint32_t* pixels, const int16_t* weights, size_t columns, uint32_t* narrow,
              uint16_t* sixteenths);

// The pairs of a row between two: the columns shown alone `take` 256ths of the way from
// `top` to `bottom` (their picture rows through the palette) byte by byte, the blends from
// their 16ths `down` 512ths of the way.
void blend_pair_rows(const uint32_t* top, const uint32_t* bottom, const uint16_t* top_16ths,
                     const uint16_t* bottom_16ths, size_t columns, uint16_t take, uint16_t down,
                     uint32_t* narrow);

}  // namespace host
