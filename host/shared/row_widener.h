#pragma once
// Output rows made from their narrow form: the distinct pixels of a row in order, each
// output pixel one of them, the next or the same as its left neighbour's. An enlarged row
// has a few times fewer of them than pixels, so blending two rows is done on those and
// each row is widened only where it is stored.
//
// The widening reaches the output, which another process reads (a window's shared
// framebuffer), in one of the ways chosen once, at start, by what the processor has:
// plain, a pixel at a time; or four (SSSE3) or eight (AVX2) pixels at a time shuffled out
// of the narrow row and written with streaming stores, which send whole cache lines to
// memory without reading them first and without filling the cache with pixels this
// process never reads again. WebAssembly has no streaming stores, but with SIMD it
// shuffles four at a time as SSSE3 does and stores them plainly.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

class RowWidener {
 public:
  enum class Stores { plain, streaming, wide_streaming, shuffled };
  // Whether this processor has what a way of storing needs.
  static bool available(Stores stores);
  // The widest streaming this processor has, else shuffled, else plain.
  static Stores chosen_at_start();

  explicit RowWidener(Stores stores = chosen_at_start()) : stores_(stores) {}

  // Four output pixels from the four narrow pixels at `first`: byte `i` of the result is
  // byte shuffle[i] of them.
  struct Block {
    std::array<uint8_t, 16> shuffle;
    uint32_t first;
  };
  // Eight output pixels from the eight narrow pixels at `first`: pixel `i` of the result is
  // pixel lanes[i] of them.
  struct WideBlock {
    std::array<uint32_t, 8> lanes;
    uint32_t first;
  };

  // Which narrow pixel each output pixel shows: 0 for the first, then each no lower than
  // the one before, and each block's pixels within as many narrow pixels (four output
  // pixels from the first of theirs within four, eight within eight for wide blocks).
  void plan(const std::vector<uint16_t>& narrow_of_output);
  // A narrow row needs this many pixels of room past its last, read and ignored: a wide
  // block reads eight from its first.
  static constexpr size_t kRoom = 7;
  // The output row at `out` from `narrow`, and the same row at `twin` unless it is null
  // (with WebAssembly from the same shuffles).
  void widen(const uint32_t* narrow, uint32_t* out, uint32_t* twin = nullptr);
  // After the last row of a picture: its stores are seen by any reader.
  void finish() const;

 private:
  void widen_runs(const uint32_t* narrow, uint32_t* out) const;
  // The blocks of a row whose first pixel lies `lead` pixels before a 16-byte boundary,
  // and the wide ones where it lies `lead` pixels before a 32-byte one.
  const std::vector<Block>& blocks_for(size_t lead);
  const std::vector<WideBlock>& wide_blocks_for(size_t lead);

  // Output pixels showing one narrow pixel, for plain stores.
  struct Run {
    uint16_t narrow = 0;
    uint16_t count = 0;
  };

  [[maybe_unused]] Stores stores_;  // unused where there is no streaming
  std::vector<uint16_t> narrow_of_output_;
  std::vector<Run> runs_;
  std::array<std::vector<Block>, 4> blocks_;  // by lead, made when first needed
  std::array<bool, 4> planned_{};
  std::array<std::vector<WideBlock>, 8> wide_blocks_;
  std::array<bool, 8> wide_planned_{};
};

}  // namespace host
