/*
 * Stretches a narrow row of 32-bit pixels into an output row through a map that gives, for each
 * output pixel, the index of the narrow pixel it shows. plan() stores the map, cuts it into runs
 * and marks the vector blocks stale; widen() builds the blocks when an alignment first needs them
 * and keeps them until the next plan(). By the kind of stores, a row goes out as shuffled vectors,
 * as streaming stores that go around the cache, or as runs of copies. After streamed rows,
 * finish() has to come before another thread relies on the output.
 */
#include "host/shared/row_widener.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VORKELAN_SHUFFLED_STREAMING 1
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define VORKELAN_SHUFFLED_WASM 1
#endif

namespace host {

namespace {

constexpr size_t kBlockPixels = 4;
constexpr size_t kWideBlockPixels = 8;

// The few pixels before the first block and after the last.
[[maybe_unused]] void widen_plainly(const uint16_t* narrow_of_output, const uint32_t* narrow,
                                    uint32_t* out, size_t count) {
  for (size_t x = 0; x < count; ++x) out[x] = narrow[narrow_of_output[x]];
}

}  // namespace

#if VORKELAN_SHUFFLED_WASM
namespace {

// Each block stored at `out`, and with kTwin at `twin` as well.
template <bool kTwin>
void shuffle_blocks(const RowWidener::Block* block, size_t count, const uint32_t* narrow,
                    uint32_t* out, uint32_t* twin) {
  for (size_t i = 0; i < count; ++i, ++block) {
    // Loads four pixels however few the block shows, so the narrow row needs readable room for up
    // to three pixels past its last one.
    const v128_t pixels = wasm_v128_load(narrow + block->first);
    const v128_t shuffle = wasm_v128_load(block->shuffle.data());
    const v128_t shown = wasm_i8x16_swizzle(pixels, shuffle);
    wasm_v128_store(out + kBlockPixels * i, shown);
    if constexpr (kTwin) wasm_v128_store(twin + kBlockPixels * i, shown);
  }
}

}  // namespace
#endif

#if VORKELAN_SHUFFLED_STREAMING
namespace {

// Compiled for SSSE3 whatever the rest of the file is built for, so it may run only where
// available() allows streaming. The stores need `out` on a 16-byte boundary and fault otherwise;
// widen() sees to that with its lead pixels.
__attribute__((target("ssse3"))) void stream_blocks(const RowWidener::Block* block, size_t count,
                                                    const uint32_t* narrow, uint32_t* out) {
  auto* target = reinterpret_cast<__m128i*>(out);
  for (size_t i = 0; i < count; ++i, ++block) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(narrow + block->first));
    const __m128i shuffle =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(block->shuffle.data()));
    _mm_stream_si128(target + i, _mm_shuffle_epi8(pixels, shuffle));
  }
}

__attribute__((target("avx2"))) void stream_wide_blocks(const RowWidener::WideBlock* block,
                                                        size_t count, const uint32_t* narrow,
                                                        uint32_t* out) {
  auto* target = reinterpret_cast<__m256i*>(out);
  for (size_t i = 0; i < count; ++i, ++block) {
    // Eight pixels are read from the block's first one on, up to seven of them past the narrow
    // row's last pixel, so the buffer needs that much room.
    const __m256i pixels =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(narrow + block->first));
    const __m256i lanes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block->lanes.data()));
    // Picks whole pixels across all 256 bits; the AVX2 byte shuffle could not, since it stays
    // within each 128-bit half. The store needs `out` on a 32-byte boundary.
    _mm256_stream_si256(target + i, _mm256_permutevar8x32_epi32(pixels, lanes));
  }
}

__attribute__((target("sse2"))) void fence() {
  _mm_sfence();
}

}  // namespace
#endif

bool RowWidener::available(Stores stores) {
#if VORKELAN_SHUFFLED_STREAMING
  switch (stores) {
    case Stores::plain:
      return true;
    case Stores::streaming:
      return __builtin_cpu_supports("ssse3");
    case Stores::wide_streaming:
      return __builtin_cpu_supports("avx2");
    case Stores::shuffled:
      return false;
  }
  return false;
#elif VORKELAN_SHUFFLED_WASM
  return stores == Stores::plain || stores == Stores::shuffled;
#else
  return stores == Stores::plain;
#endif
}

RowWidener::Stores RowWidener::chosen_at_start() {
  // The processor is asked once, at the first call, and the widest stores it has win.
  static const Stores chosen = available(Stores::wide_streaming) ? Stores::wide_streaming
                               : available(Stores::streaming)    ? Stores::streaming
                               : available(Stores::shuffled)     ? Stores::shuffled
                                                                 : Stores::plain;
  return chosen;
}

// Only neighbouring equal entries merge: the map 0, 0, 0, 1, 2, 2 gives the runs 0 three times, 1
// once and 2 twice. Blocks of an earlier map stay in memory, but the cleared flags have them
// rebuilt before their next use.
void RowWidener::plan(const std::vector<uint16_t>& narrow_of_output) {
  narrow_of_output_ = narrow_of_output;
  planned_.fill(false);
  wide_planned_.fill(false);
  runs_.clear();
  for (size_t x = 0; x < narrow_of_output.size(); ++x) {
    if (runs_.empty() || runs_.back().narrow != narrow_of_output[x]) {
      runs_.push_back({narrow_of_output[x], 1});
    } else {
      ++runs_.back().count;
    }
  }
}

void RowWidener::widen_runs(const uint32_t* narrow, uint32_t* out) const {
  // Each run stores blocks of four copies, the last of which the next run partly
  // overwrites: a vector store for every four pixels instead of a loop per pixel. Near the
  // row's end only what belongs.
  const size_t width = narrow_of_output_.size();
  size_t x = 0;
  size_t i = 0;
  // A run's stores reach at most three pixels past its end: a run of 5 writes 8. Asking for four
  // pixels of room after the run therefore keeps them inside the row.
  for (; i < runs_.size() && x + runs_[i].count + kBlockPixels <= width; ++i) {
    const uint32_t pixel = narrow[runs_[i].narrow];
    for (size_t k = 0; k < runs_[i].count; k += kBlockPixels)
      for (size_t j = 0; j < kBlockPixels; ++j) out[x + k + j] = pixel;
    x += runs_[i].count;
  }
  for (; i < runs_.size(); ++i) {
    const uint32_t pixel = narrow[runs_[i].narrow];
    for (const size_t end = x + runs_[i].count; x < end; ++x) out[x] = pixel;
  }
}

// One list for each count of pixels before the first aligned block, since the blocks' borders in
// the map shift with it. The reference holds good until plan() marks the list stale and a later
// call refills it.
const std::vector<RowWidener::Block>& RowWidener::blocks_for(size_t lead) {
  std::vector<Block>& blocks = blocks_[lead];
  if (planned_[lead]) return blocks;
  planned_[lead] = true;
  blocks.clear();
  for (size_t x = lead; x + kBlockPixels <= narrow_of_output_.size(); x += kBlockPixels) {
    Block block{};
    block.first = narrow_of_output_[x];
    // With the map 5, 5, 6, 7 the first pixel is 5 and `from` is 0, 0, 1, 2, so the shuffle reads
    // bytes 0-3, 0-3, 4-7 and 8-11. A `from` above 3 would point past the 16 bytes loaded.
    for (size_t i = 0; i < kBlockPixels; ++i) {
      // At most three past the first, as plan() is given.
      const auto from = static_cast<uint8_t>(narrow_of_output_[x + i] - block.first);
      for (size_t byte = 0; byte < 4; ++byte)
        block.shuffle[4 * i + byte] = static_cast<uint8_t>(4 * from + byte);
    }
    blocks.push_back(block);
  }
  return blocks;
}

const std::vector<RowWidener::WideBlock>& RowWidener::wide_blocks_for(size_t lead) {
  std::vector<WideBlock>& blocks = wide_blocks_[lead];
  if (wide_planned_[lead]) return blocks;
  wide_planned_[lead] = true;
  blocks.clear();
  for (size_t x = lead; x + kWideBlockPixels <= narrow_of_output_.size(); x += kWideBlockPixels) {
    WideBlock block{};
    block.first = narrow_of_output_[x];
    for (size_t i = 0; i < kWideBlockPixels; ++i)
      block.lanes[i] = narrow_of_output_[x + i] - block.first;  // at most 7
    blocks.push_back(block);
  }
  return blocks;
}

void RowWidener::widen(const uint32_t* narrow, uint32_t* out, uint32_t* twin) {
#if VORKELAN_SHUFFLED_WASM
  if (stores_ == Stores::shuffled) {
    // Unaligned stores cost nothing more here: the blocks start at the row's first pixel.
    const std::vector<Block>& blocks = blocks_for(0);
    const size_t done = blocks.size() * kBlockPixels;
    const size_t rest = narrow_of_output_.size() - done;
    if (twin == nullptr) {
      shuffle_blocks<false>(blocks.data(), blocks.size(), narrow, out, nullptr);
    } else {
      shuffle_blocks<true>(blocks.data(), blocks.size(), narrow, out, twin);
      widen_plainly(narrow_of_output_.data() + done, narrow, twin + done, rest);
    }
    widen_plainly(narrow_of_output_.data() + done, narrow, out + done, rest);
    return;
  }
#endif
  // The twin is widened as a row of its own, because its address may need a different lead from
  // that of `out`.
  if (twin != nullptr) widen(narrow, twin);
#if VORKELAN_SHUFFLED_STREAMING
  const auto address = reinterpret_cast<uintptr_t>(out);
  const bool streaming = stores_ == Stores::streaming || stores_ == Stores::wide_streaming;
  if (streaming && address % sizeof(uint32_t) == 0) {
    const size_t width = narrow_of_output_.size();
    const uint16_t* which = narrow_of_output_.data();
    const bool wide = stores_ == Stores::wide_streaming;
    const uintptr_t boundary = wide ? 32 : 16;
    // Pixels up to the next boundary: an address 20 bytes past a 32-byte boundary gives (32 - 20)
    // / 4 = 3. The outer remainder turns a full 32 into 0 for an aligned row, so the lead stays
    // below 8 (below 4 for 16 bytes), and a row shorter than that is all lead.
    const size_t lead =
        std::min((boundary - address % boundary) % boundary / sizeof(uint32_t), width);
    widen_plainly(which, narrow, out, lead);
    size_t done = lead;
    if (wide) {
      const std::vector<WideBlock>& blocks = wide_blocks_for(lead);
      stream_wide_blocks(blocks.data(), blocks.size(), narrow, out + lead);
      done += blocks.size() * kWideBlockPixels;
    } else {
      const std::vector<Block>& blocks = blocks_for(lead);
      stream_blocks(blocks.data(), blocks.size(), narrow, out + lead);
      done += blocks.size() * kBlockPixels;
    }
    widen_plainly(which + done, narrow, out + done, width - done);
    return;
  }
#endif
  // Reached with plain stores, and also with streaming ones when `out` is not on a 4-byte
  // boundary, since whole pixels could then never lead up to an aligned block.
  widen_runs(narrow, out);
}

// Streaming stores are weakly ordered, so without the fence another thread could see a later flag
// or pointer before the pixels. One call after the last row is enough for all the rows before it,
// on the thread that stored them.
void RowWidener::finish() const {
#if VORKELAN_SHUFFLED_STREAMING
  if (stores_ == Stores::streaming || stores_ == Stores::wide_streaming) fence();
#endif
}

}  // namespace host
