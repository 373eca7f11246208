#pragma once
// The VGA picture enlarged on the processor into a host's 32-bit pixels: 0x00RRGGBB for a
// window, or bytes R, G, B, 255 for a web page's ImageData.
//
// The picture is what a GPU would make of it in two passes: enlarged by whole numbers with
// nearest-neighbour sampling (prescale_factor), then scaled to the area with linear
// filtering, texel centres at half pixels, edges clamped. Here both passes are one. Inside
// a prescaled block the weights are 0, so most output rows show one picture row, each of
// its pixels stretched over a run of output columns, with a blended pixel between two runs
// where they meet inside an output pixel. The rows between two picture rows are those two
// rows blended byte by byte.
//
// Each row is made narrow (RowWidener): a picture row's pixels and its blended columns,
// once each, in a small buffer that stays in the cache. Blended rows are blended there,
// and every output row is widened from its narrow row as it is stored; nothing here reads
// the output back. With WebAssembly the narrow row is in pairs where the sizes allow: each
// picture column, then its blend with the next whether or not the output shows it, so that
// no pixel shown alone is blended and each blend is blended once. An output row shown
// again below is stored twice from one widening.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/shared/column_blocks.h"
#include "host/shared/row_widener.h"
#include "pc/vga.h"

namespace host {

class PictureScaler {
 public:
  // What it stores: words 0x00RRGGBB, or bytes R, G, B, 255 in memory (little-endian).
  enum class Pixels { xrgb8888, rgba8888 };
  // How a narrow row's columns are blended: one at a time, or in blocks (eight at a time
  // with AVX2, four with WebAssembly SIMD), the same bytes either way.
  enum class Blends { one_at_a_time, in_blocks };
  // In blocks where this processor can.
  static Blends blends_at_start();
  // Blocks asked for on a processor without them are blends one at a time.
  explicit PictureScaler(RowWidener::Stores stores = RowWidener::chosen_at_start(),
                         Pixels pixels = Pixels::xrgb8888, Blends blends = blends_at_start())
      : widener_(stores),
        pixels_(pixels),
        blends_(blends == Blends::in_blocks && column_blocks_available() ? Blends::in_blocks
                                                                         : Blends::one_at_a_time) {}

  // Draws the whole picture into the width x height pixels at `out`, `pitch` pixels from
  // one row to the next. Nothing for an empty picture or area.
  void draw(const vpc::Picture& picture, int width, int height, uint32_t* out, ptrdiff_t pitch) {
    start(picture, width, height);
    draw_rows(0, height, out, pitch);
    picture_ = nullptr;  // not kept past the call
  }
  // The same in bands, for a host that hands each band on while it is in the cache: start()
  // takes the picture and the area, then each draw_rows() draws `count` of the area's rows
  // from row `first` on, row `first` at `out` (nothing for rows outside the area). The
  // picture must stay as it is until the last band is drawn.
  void start(const vpc::Picture& picture, int width, int height);
  void draw_rows(int first, int count, uint32_t* out, ptrdiff_t pitch);

  // Where an output pixel's value comes from along one axis: source pixel `first`, blended
  // with `second` by weight/one (weight 0: `first` alone).
  struct Sample {
    uint16_t first = 0;
    uint16_t second = 0;
    uint16_t weight = 0;
    friend bool operator==(const Sample&, const Sample&) = default;
  };
  // The samples of `output` pixels fitting `source` pixels, weights rounded to 1/one.
  static std::vector<Sample> axis_samples(int source, int output, int one);

 private:
  // A narrow row's pixel `at` that shows picture column `source` alone.
  struct ColumnRun {
    uint16_t at = 0;
    uint16_t source = 0;
  };
  // A narrow row's pixel `at` that blends two picture columns.
  struct ColumnBlend {
    uint16_t at = 0;
    Sample sample;
  };

  void plan(int picture_width, int picture_height, int width, int height);
  // The narrow row in blocks, if each block's pixels lie within as many picture pixels.
  void plan_blocks(const std::vector<Sample>& narrow_columns);
  // The narrow row in pairs (column_blocks.h) where the backend has them, each boundary
  // between two columns blends by one weight at most and the widener's blocks of four
  // output pixels lie within four narrow pixels; then which pair pixel each output pixel
  // shows, else nothing.
  std::vector<uint16_t> plan_pairs(const std::vector<Sample>& columns);
  // Two picture columns of a row (`indices`) blended as `s` says, spread, in 1024ths.
  uint64_t blend_column(const uint8_t* indices, const Sample& s) const;
  // Picture row `source` as a narrow row, made in its slot unless it is there.
  const uint32_t* single_row(const vpc::Picture& picture, uint16_t source);
  // The narrow row of output row y, between two picture rows, into blended_.
  void draw_blended_row(const vpc::Picture& picture, size_t y);
  // The slot of a picture row: a blended row needs the two it lies between.
  static size_t slot_of(uint16_t source) { return source % kRowSlots; }
  // Picture row `source` through the palette, kept where the row is made in pairs.
  const uint32_t* runs_of(uint16_t source) const {
    return slot_runs_.data() + slot_of(source) * runs_width_;
  }
  // The 16ths of picture row `source`'s narrow row, where it has blended columns.
  uint16_t* sixteenths_of(uint16_t source) {
    return slot_sixteenths_.data() + slot_of(source) * slot_width_ * 4;
  }

  RowWidener widener_;
  Pixels pixels_;
  Blends blends_;
  int picture_width_ = -1, picture_height_ = -1, width_ = -1, height_ = -1;
  std::vector<Sample> rows_;               // weights of 1/1024
  std::vector<uint16_t> row_weights_;      // the same weights in 1/256, for the byte blend
  std::vector<uint16_t> row_weights_512_;  // and in 1/512, for blended columns
  size_t narrow_width_ = 0;                // pixels of a narrow row
  std::vector<ColumnRun> column_runs_;
  std::vector<ColumnBlend> column_blends_;
  // A narrow row is its picture row through the palette: each column a run, in order, and
  // no blends (widths of whole multiples); one lookup a pixel then, no run to read.
  bool narrow_is_picture_ = false;
  const vpc::Picture* picture_ = nullptr;      // the picture start() took, null if empty
  std::array<uint32_t, 256> lookup_{};         // its palette as pixels
  uint32_t opaque_ = 0;                        // the top byte of every pixel, which no blend sees
  std::array<uint64_t, 256> spread_lookup_{};  // the same, components 21 bits apart
  // The narrow row in blocks, none if it is made one pixel at a time; and the picture row
  // through the palette that they blend, with room past its end.
  std::vector<ColumnBlock> blocks_;
  std::vector<uint32_t> picture_row_;
  // In pairs: the picture columns (a multiple of four) and each one's weight towards the
  // next, four times over; each slot's picture row through the palette, with room.
  size_t pair_columns_ = 0;
  std::vector<int16_t> pair_weights_;
  size_t runs_width_ = 0;
  std::vector<uint32_t> slot_runs_;
  // The last few picture rows made, as narrow rows, and their blended columns in 16ths,
  // four 16-bit words a narrow pixel, bytes in memory order (kept only where a column
  // blends); which picture rows they are, -1 for none since start().
  static constexpr size_t kRowSlots = 4;
  size_t slot_width_ = 0;  // a narrow row and the widener's room
  std::vector<uint32_t> slot_pixels_;
  std::vector<uint16_t> slot_sixteenths_;
  std::array<int, kRowSlots> slot_rows_{};
  std::vector<uint32_t> blended_;  // the narrow row of the last blended row
};

}  // namespace host
