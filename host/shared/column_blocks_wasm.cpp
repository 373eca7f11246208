// The blocks with WebAssembly SIMD: four narrow pixels, one 128-bit vector, shuffled out of
// a window of four picture pixels.
#include "host/shared/column_blocks.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>

namespace host {

bool column_blocks_available() {
  return true;  // the page is built for SIMD
}

ColumnBlock column_block(uint32_t first, const std::array<uint32_t, kColumnBlockPixels>& lanes,
                         const std::array<uint16_t, kColumnBlockPixels>& weight) {
  ColumnBlock block{};
  block.first = first;
  for (size_t i = 0; i < kColumnBlockPixels; ++i) {
    block.blends[i] = weight[i] != 0 ? ~0u : 0u;
    for (size_t byte = 0; byte < 4; ++byte) {
      block.shuffle[4 * i + byte] = static_cast<uint8_t>(4 * lanes[i] + byte);
      block.weights[4 * i + byte] = static_cast<int16_t>(weight[i]);
    }
  }
  return block;
}

namespace {

v128_t load(const void* at) {
  return wasm_v128_load(at);
}

// Two pixels' 16ths from each row, blended down as `across` says, as words in pixel order.
v128_t blend_down(v128_t top, v128_t bottom, v128_t across) {
  const v128_t half_level = wasm_i32x4_splat(4096);
  const v128_t first = wasm_u32x4_shr(
      wasm_i32x4_add(
          wasm_i32x4_dot_i16x8(wasm_i16x8_shuffle(top, bottom, 0, 8, 1, 9, 2, 10, 3, 11), across),
          half_level),
      13);
  const v128_t second = wasm_u32x4_shr(
      wasm_i32x4_add(
          wasm_i32x4_dot_i16x8(wasm_i16x8_shuffle(top, bottom, 4, 12, 5, 13, 6, 14, 7, 15), across),
          half_level),
      13);
  return wasm_i16x8_narrow_i32x4(first, second);
}

// Four pixels' 16ths from each row, blended down as `across` says, as bytes.
v128_t blend_down_pixels(const uint16_t* top, const uint16_t* bottom, v128_t across) {
  return wasm_u8x16_narrow_i16x8(blend_down(load(top), load(bottom), across),
                                 blend_down(load(top + 8), load(bottom + 8), across));
}

// Word pairs (top, bottom) times (512 - down, down), for blend_down's dot product.
v128_t across_weights(uint16_t down) {
  return wasm_i32x4_splat(static_cast<int32_t>((uint32_t{down} << 16) | (512u - down)));
}

// `take` 256ths of the way from one row to the next, and the rest, in every word.
struct ByteWeights {
  v128_t keep;
  v128_t take;
};

ByteWeights byte_weights(uint16_t take) {
  return {wasm_i16x8_splat(static_cast<int16_t>(256 - take)),
          wasm_i16x8_splat(static_cast<int16_t>(take))};
}

// Bytes widened to words, blended from `top` to `bottom` as `w` says, rounded.
v128_t blend_bytes(v128_t top, v128_t bottom, const ByteWeights& w) {
  const v128_t sum = wasm_i16x8_add(wasm_i16x8_mul(top, w.keep), wasm_i16x8_mul(bottom, w.take));
  return wasm_u16x8_shr(wasm_i16x8_add(sum, wasm_i16x8_splat(128)), 8);
}

// Four pixels blended byte by byte.
v128_t blend_pixels(v128_t top, v128_t bottom, const ByteWeights& w) {
  const v128_t low =
      blend_bytes(wasm_u16x8_extend_low_u8x16(top), wasm_u16x8_extend_low_u8x16(bottom), w);
  const v128_t high =
      blend_bytes(wasm_u16x8_extend_high_u8x16(top), wasm_u16x8_extend_high_u8x16(bottom), w);
  return wasm_u8x16_narrow_i16x8(low, high);
}

// Four pixels blended with their right neighbours by `weight_low` (pixels 0, 1) and
// `weight_high` (2, 3) in 1024ths; the same in 16ths, as words in pixel order, to `out`.
v128_t blend_across(v128_t left, v128_t right, v128_t weight_low, v128_t weight_high,
                    uint16_t* out) {
  const v128_t left_low = wasm_u16x8_extend_low_u8x16(left);
  const v128_t left_high = wasm_u16x8_extend_high_u8x16(left);
  // a*(1024-w) + b*w rounded to 1024ths is a + ((b-a)*w + 512) >> 10, which q15mulr
  // gives exactly from (b-a)*32 and w (never both -32768, so never saturated); to 16ths,
  // from (b-a)*32 and w*16.
  const v128_t step_low =
      wasm_i16x8_shl(wasm_i16x8_sub(wasm_u16x8_extend_low_u8x16(right), left_low), 5);
  const v128_t step_high =
      wasm_i16x8_shl(wasm_i16x8_sub(wasm_u16x8_extend_high_u8x16(right), left_high), 5);
  const v128_t low = wasm_i16x8_add(left_low, wasm_i16x8_q15mulr_sat(step_low, weight_low));
  const v128_t high = wasm_i16x8_add(left_high, wasm_i16x8_q15mulr_sat(step_high, weight_high));
  wasm_v128_store(out,
                  wasm_i16x8_add(wasm_i16x8_shl(left_low, 4),
                                 wasm_i16x8_q15mulr_sat(step_low, wasm_i16x8_shl(weight_low, 4))));
  wasm_v128_store(
      out + 8, wasm_i16x8_add(wasm_i16x8_shl(left_high, 4),
                              wasm_i16x8_q15mulr_sat(step_high, wasm_i16x8_shl(weight_high, 4))));
  return wasm_u8x16_narrow_i16x8(low, high);
}

// Four pixels shown alone and their four blends, in pairs, to `narrow`.
void store_pairs(v128_t alone, v128_t blends, uint32_t* narrow) {
  wasm_v128_store(narrow, wasm_i32x4_shuffle(alone, blends, 0, 4, 1, 5));
  wasm_v128_store(narrow + 4, wasm_i32x4_shuffle(alone, blends, 2, 6, 3, 7));
}

}  // namespace

void blend_column_blocks(const ColumnBlock* blocks, size_t count, const uint32_t* pixels,
                         uint32_t* narrow, uint16_t* sixteenths) {
  for (size_t i = 0; i < count; ++i) {
    const ColumnBlock& block = blocks[i];
    const v128_t shuffle = load(block.shuffle.data());
    const v128_t left = wasm_i8x16_swizzle(load(pixels + block.first), shuffle);
    const v128_t right = wasm_i8x16_swizzle(load(pixels + block.first + 1), shuffle);
    wasm_v128_store(narrow + 4 * i,
                    blend_across(left, right, load(block.weights.data()),
                                 load(block.weights.data() + 8), sixteenths + 16 * i));
  }
}

void pair_row(const uint32_t* pixels, const int16_t* weights, size_t columns, uint32_t* narrow,
              uint16_t* sixteenths) {
  for (size_t c = 0; c < columns; c += 4) {
    const v128_t alone = load(pixels + c);
    const v128_t blends = blend_across(alone, load(pixels + c + 1), load(weights + 4 * c),
                                       load(weights + 4 * c + 8), sixteenths + 4 * c);
    store_pairs(alone, blends, narrow + 2 * c);
  }
}

void blend_row_blocks(const ColumnBlock* blocks, size_t count, const uint32_t* top,
                      const uint32_t* bottom, const uint16_t* top_16ths,
                      const uint16_t* bottom_16ths, uint16_t take, uint16_t down,
                      uint32_t* narrow) {
  const ByteWeights bytes_down = byte_weights(take);
  const v128_t across = across_weights(down);
  for (size_t i = 0; i < count; ++i) {
    const v128_t bytes = blend_pixels(load(top + 4 * i), load(bottom + 4 * i), bytes_down);
    const v128_t columns = blend_down_pixels(top_16ths + 16 * i, bottom_16ths + 16 * i, across);
    wasm_v128_store(narrow + 4 * i,
                    wasm_v128_bitselect(columns, bytes, load(blocks[i].blends.data())));
  }
}

void blend_pair_rows(const uint32_t* top, const uint32_t* bottom, const uint16_t* top_16ths,
                     const uint16_t* bottom_16ths, size_t columns, uint16_t take, uint16_t down,
                     uint32_t* narrow) {
  const ByteWeights bytes_down = byte_weights(take);
  const v128_t across = across_weights(down);
  for (size_t c = 0; c < columns; c += 4) {
    const v128_t alone = blend_pixels(load(top + c), load(bottom + c), bytes_down);
    const v128_t blends = blend_down_pixels(top_16ths + 4 * c, bottom_16ths + 4 * c, across);
    store_pairs(alone, blends, narrow + 2 * c);
  }
}

void blend_row_bytes(const uint32_t* top, const uint32_t* bottom, size_t pixels, uint16_t take,
                     uint32_t* narrow) {
  const ByteWeights bytes_down = byte_weights(take);
  for (size_t i = 0; i < pixels; i += kColumnBlockPixels)
    wasm_v128_store(narrow + i, blend_pixels(load(top + i), load(bottom + i), bytes_down));
}

}  // namespace host

#endif
