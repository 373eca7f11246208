// The blocks with AVX2, where the processor has it; on other processors none (WebAssembly
// has its own, column_blocks_wasm.cpp).
#include "host/shared/column_blocks.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Defined for x86 targets alone. Elsewhere the name stays undefined, which #if reads as 0, so the
// preprocessor goes on to the #elif at the end.
#define VORKELAN_COLUMN_BLOCKS 1
#endif

namespace host {

#if VORKELAN_COLUMN_BLOCKS

// Asked at run time, because the blend functions are compiled for AVX2 one by one through their
// target attribute while the rest of the file is not. Calling one on a processor without AVX2
// would stop the program with an illegal instruction, so callers need a true answer from here
// first.
bool column_blocks_available() {
  return __builtin_cpu_supports("avx2");
}

ColumnBlock column_block(uint32_t first, const std::array<uint32_t, kColumnBlockPixels>& lanes,
                         const std::array<uint16_t, kColumnBlockPixels>& weight) {
  ColumnBlock block{};
  block.first = first;
  block.lanes = lanes;
  // All ones or all zeros, because the byte select in blend_row_blocks looks at the top bit of
  // every byte of the mask.
  for (size_t i = 0; i < kColumnBlockPixels; ++i) block.blends[i] = weight[i] != 0 ? ~0u : 0u;
  // An unpack of bytes to words works within each half of the register: its low words
  // hold pixels 0, 1 (and 4, 5 in the upper half), its high words 2, 3 (and 6, 7).
  constexpr std::array<size_t, 8> kOrder = {0, 1, 4, 5, 2, 3, 6, 7};
  // Slot 2 is the first of the upper half of the first register, so entries 8..11 get weight[4],
  // not weight[2]. The lanes stay in pixel order, since they are used before the bytes are
  // unpacked.
  for (size_t slot = 0; slot < kColumnBlockPixels; ++slot)
    for (size_t byte = 0; byte < 4; ++byte)
      block.weights[4 * slot + byte] = static_cast<int16_t>(weight[kOrder[slot]]);
  return block;
}

namespace {

__attribute__((target("avx2"))) __m256i load(const void* at) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(at));
}

// Four pixels' 16ths from each row, (pixels 0, 1 | 2, 3), blended down as `across` says,
// as words in pixel order.
__attribute__((target("avx2"))) __m256i blend_down(__m256i top, __m256i bottom, __m256i across) {
  // The sum is in 16ths times 512ths, 13 bits of fraction, so 4096 is one half. With top 1600,
  // bottom 3200 and down 256 it is 1228800 + 4096, and shifting by 13 gives 150, midway between
  // levels 100 and 200.
  const __m256i half_level = _mm256_set1_epi32(4096);
  const __m256i first = _mm256_srli_epi32(
      _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(top, bottom), across), half_level),
      13);
  const __m256i second = _mm256_srli_epi32(
      _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(top, bottom), across), half_level),
      13);
  // The pack works within halves just as the unpacks did, so it undoes their split and no permute
  // is needed.
  return _mm256_packus_epi32(first, second);
}

// Bytes unpacked to words, `keep` 256ths of `top` and `take` of `bottom`, rounded.
__attribute__((target("avx2"))) __m256i blend_bytes(__m256i top, __m256i bottom, __m256i keep,
                                                    __m256i take) {
  // The two weights add up to 256, so the sum is at most 255 * 256 + 128 = 65408 and fits an
  // unsigned word; the shift must therefore be the logical one. Levels 10 and 20 with take 64 give
  // 1920 + 1280 + 128 = 3328, which is 13.
  const __m256i sum =
      _mm256_add_epi16(_mm256_mullo_epi16(top, keep), _mm256_mullo_epi16(bottom, take));
  return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(128)), 8);
}

}  // namespace

// Each block reads nine picture pixels from its `first`, whatever its lanes and weights are, and
// writes 8 narrow pixels and 32 words of 16ths.
__attribute__((target("avx2"))) void blend_column_blocks(const ColumnBlock* blocks, size_t count,
                                                         const uint32_t* pixels, uint32_t* narrow,
                                                         uint16_t* sixteenths) {
  const __m256i zero = _mm256_setzero_si256();
  for (size_t i = 0; i < count; ++i) {
    const ColumnBlock& block = blocks[i];
    const __m256i lanes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block.lanes.data()));
    // This permute can move a pixel across the register's halves. It uses just the low three bits
    // of each lane, so a lane of 8 or more would wrap to a wrong pixel.
    const __m256i left = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + block.first)), lanes);
    const __m256i right = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + block.first + 1)), lanes);
    const auto* weights = reinterpret_cast<const __m256i*>(block.weights.data());
    // Aligned loads, which fault on a misaligned address: they rely on ColumnBlock's alignas(32)
    // and on weights being its first member.
    const __m256i weight_low = _mm256_load_si256(weights);
    const __m256i weight_high = _mm256_load_si256(weights + 1);
    const __m256i left_low = _mm256_unpacklo_epi8(left, zero);
    const __m256i left_high = _mm256_unpackhi_epi8(left, zero);
    // a*(1024-w) + b*w rounded to 1024ths is a + ((b-a)*w + 512) >> 10, which mulhrs
    // gives exactly from (b-a)*32 and w; to 16ths, from (b-a)*32 and w*16.
    const __m256i step_low =
        _mm256_slli_epi16(_mm256_sub_epi16(_mm256_unpacklo_epi8(right, zero), left_low), 5);
    const __m256i step_high =
        _mm256_slli_epi16(_mm256_sub_epi16(_mm256_unpackhi_epi8(right, zero), left_high), 5);
    // With a = 100, b = 200 and weight 256 the step is 3200, mulhrs gives 25 and the result is
    // 125. The 16ths below get 1600 + 400 = 2000, the same level times 16. Weight 0 adds nothing,
    // leaving the left pixel as it is.
    const __m256i low = _mm256_add_epi16(left_low, _mm256_mulhrs_epi16(step_low, weight_low));
    const __m256i high = _mm256_add_epi16(left_high, _mm256_mulhrs_epi16(step_high, weight_high));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(narrow + 8 * i), _mm256_packus_epi16(low, high));
    const __m256i fine_low =
        _mm256_add_epi16(_mm256_slli_epi16(left_low, 4),
                         _mm256_mulhrs_epi16(step_low, _mm256_slli_epi16(weight_low, 4)));
    const __m256i fine_high =
        _mm256_add_epi16(_mm256_slli_epi16(left_high, 4),
                         _mm256_mulhrs_epi16(step_high, _mm256_slli_epi16(weight_high, 4)));
    auto* out = reinterpret_cast<__m256i*>(sixteenths + 32 * i);
    // The fine registers hold pixels 0, 1 | 4, 5 and 2, 3 | 6, 7. Selector 0x20 joins their lower
    // halves into pixels 0 to 3 and 0x31 their upper ones into 4 to 7, the order blend_down
    // expects.
    _mm256_storeu_si256(out, _mm256_permute2x128_si256(fine_low, fine_high, 0x20));
    _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(fine_low, fine_high, 0x31));
  }
}

// Both blends are worked out for every pixel and the block's mask then picks one, which avoids a
// branch per pixel. `take` and `down` are separate arguments, and nothing here checks that they
// stand for the same position between the rows.
__attribute__((target("avx2"))) void blend_row_blocks(const ColumnBlock* blocks, size_t count,
                                                      const uint32_t* top, const uint32_t* bottom,
                                                      const uint16_t* top_16ths,
                                                      const uint16_t* bottom_16ths, uint16_t take,
                                                      uint16_t down, uint32_t* narrow) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i keep_bytes = _mm256_set1_epi16(static_cast<int16_t>(256 - take));
  const __m256i take_bytes = _mm256_set1_epi16(static_cast<int16_t>(take));
  // Word pairs (top, bottom) times (up, down), summed by madd.
  const __m256i across =
      _mm256_set1_epi32(static_cast<int32_t>((uint32_t{down} << 16) | (512u - down)));
  for (size_t i = 0; i < count; ++i) {
    const __m256i t = load(top + 8 * i);
    const __m256i b = load(bottom + 8 * i);
    const __m256i low = blend_bytes(_mm256_unpacklo_epi8(t, zero), _mm256_unpacklo_epi8(b, zero),
                                    keep_bytes, take_bytes);
    const __m256i high = blend_bytes(_mm256_unpackhi_epi8(t, zero), _mm256_unpackhi_epi8(b, zero),
                                     keep_bytes, take_bytes);
    const __m256i bytes = _mm256_packus_epi16(low, high);
    const uint16_t* t16 = top_16ths + 32 * i;
    const uint16_t* b16 = bottom_16ths + 32 * i;
    // Sixteen words hold four pixels of four components, so a block's eight pixels need two calls.
    const __m256i first_four = blend_down(load(t16), load(b16), across);
    const __m256i last_four = blend_down(load(t16 + 16), load(b16 + 16), across);
    // Packed in halves: pixels 0, 1, 4, 5 | 2, 3, 6, 7.
    const __m256i columns =
        _mm256_permute4x64_epi64(_mm256_packus_epi16(first_four, last_four), 0xD8);
    // Selector 0xD8 above swaps the middle two quarters, putting the columns in the same pixel
    // order as `bytes`. A mask of ones takes the pixel from `columns`, zero from `bytes`.
    const __m256i blends = load(blocks[i].blends.data());
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(narrow + 8 * i),
                        _mm256_blendv_epi8(bytes, columns, blends));
  }
}

__attribute__((target("avx2"))) void blend_row_bytes(const uint32_t* top, const uint32_t* bottom,
                                                     size_t pixels, uint16_t take,
                                                     uint32_t* narrow) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i keep_bytes = _mm256_set1_epi16(static_cast<int16_t>(256 - take));
  const __m256i take_bytes = _mm256_set1_epi16(static_cast<int16_t>(take));
  // Whole groups of eight are read and written, so for 10 pixels all three rows need room for 16.
  for (size_t i = 0; i < pixels; i += 8) {
    const __m256i t = load(top + i);
    const __m256i b = load(bottom + i);
    const __m256i low = blend_bytes(_mm256_unpacklo_epi8(t, zero), _mm256_unpacklo_epi8(b, zero),
                                    keep_bytes, take_bytes);
    const __m256i high = blend_bytes(_mm256_unpackhi_epi8(t, zero), _mm256_unpackhi_epi8(b, zero),
                                     keep_bytes, take_bytes);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(narrow + i), _mm256_packus_epi16(low, high));
  }
}

#elif !defined(__wasm_simd128__)  // which column_blocks_wasm.cpp serves

// With no vector code for this target the answer is a constant, and the functions below exist so
// that callers still compile and link.
bool column_blocks_available() {
  return false;
}

ColumnBlock column_block(uint32_t, const std::array<uint32_t, kColumnBlockPixels>&,
                         const std::array<uint16_t, kColumnBlockPixels>&) {
  return {};
}

// These leave their output buffers untouched, so a caller that skipped the check above would show
// whatever the buffers held before.
void blend_column_blocks(const ColumnBlock*, size_t, const uint32_t*, uint32_t*, uint16_t*) {}
void blend_row_blocks(const ColumnBlock*, size_t, const uint32_t*, const uint32_t*, const uint16_t*,
                      const uint16_t*, uint16_t, uint16_t, uint32_t*) {}
void blend_row_bytes(const uint32_t*, const uint32_t*, size_t, uint16_t, uint32_t*) {}

#endif

}  // namespace host
