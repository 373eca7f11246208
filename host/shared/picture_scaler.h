#pragma once
// The VGA picture enlarged on the processor into a host's 32-bit pixels 0x00RRGGBB.
//
// The picture is what a GPU would make of it in two passes: enlarged by whole numbers with
// nearest-neighbour sampling (prescale_factor), then scaled to the area with linear
// filtering, texel centres at half pixels, edges clamped. Here both passes are one. Inside
// a prescaled block the weights are 0, so most output rows show one picture row, each of
// its pixels stretched over a run of output columns, with a blended pixel between two runs
// where they meet inside an output pixel; such a row is drawn once and copied where it
// repeats. The rows between two picture rows are those two rows blended byte by byte.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/vga.h"

class PictureScaler {
 public:
  // Draws the whole picture into the width x height pixels at `out`, `pitch` pixels from
  // one row to the next. Nothing for an empty picture or area.
  void draw(const vpc::Picture& picture, int width, int height, uint32_t* out, ptrdiff_t pitch);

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
  // Output columns of one picture column: `count` pixels from `source`.
  struct ColumnRun {
    uint16_t source = 0;
    uint16_t count = 0;
  };
  // An output column that blends two picture columns.
  struct ColumnBlend {
    uint16_t x = 0;
    Sample sample;
  };

  void plan(int picture_width, int picture_height, int width, int height);
  // Two picture columns of a row (`indices`) blended as `s` says, spread, in 1024ths.
  uint64_t blend_column(const uint8_t* indices, const Sample& s) const;
  // Output row `row` showing picture row `source` alone.
  void draw_single_row(const vpc::Picture& picture, uint16_t source, uint32_t* row) const;
  // Output row y, which shows one picture row, drawn unless it is already.
  uint32_t* single_row_at(const vpc::Picture& picture, size_t y, uint32_t* out, ptrdiff_t pitch);
  // Picture row `source` as an output row: the first that shows it, or `scratch`.
  const uint32_t* single_row(const vpc::Picture& picture, uint16_t source, uint32_t* out,
                             ptrdiff_t pitch, std::vector<uint32_t>* scratch);
  // The pixels of a blended row whose columns blend too, from the two rows' blended columns
  // before their rounding, rather than twice rounded.
  void redraw_column_blends(const vpc::Picture& picture, const Sample& row_sample,
                            uint16_t weight_512, uint32_t* row) const;
  // Where a picture row's blended columns in 16ths go, and where they are (worked out
  // again if they were not kept).
  uint64_t* sixteenths_slot(uint16_t source) const;
  const uint64_t* sixteenths_of(const vpc::Picture& picture, uint16_t source) const;

  int picture_width_ = -1, picture_height_ = -1, width_ = -1, height_ = -1;
  std::vector<Sample> rows_;               // weights of 1/1024
  std::vector<uint16_t> row_weights_;      // the same weights in 1/256, for the byte blend
  std::vector<uint16_t> row_weights_512_;  // and in 1/512, for blended columns
  std::vector<int> single_rows_;           // each picture row's first output row showing it alone
  std::vector<ColumnRun> column_runs_;
  std::vector<ColumnBlend> column_blends_;
  std::array<uint32_t, 256> lookup_{};         // the palette as pixels, for the draw under way
  std::array<uint64_t, 256> spread_lookup_{};  // the same, components 21 bits apart
  std::vector<uint32_t> scratch_first_, scratch_second_;
  std::vector<uint8_t> drawn_;  // which output rows this draw has drawn
  // The blended columns of the last few picture rows drawn, components in 16ths 21 bits
  // apart, and which rows they are: a blended row needs the two it lies between.
  static constexpr size_t kSixteenthsRows = 4;
  mutable std::vector<uint64_t> blend_sixteenths_;
  mutable std::array<int, kSixteenthsRows> sixteenths_rows_{};
};
