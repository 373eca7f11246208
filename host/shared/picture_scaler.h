#pragma once
// The VGA picture enlarged on the processor into a host's 32-bit pixels 0x00RRGGBB.
//
// The picture is what a GPU would make of it in two passes: enlarged by whole numbers with
// nearest-neighbour sampling (prescale_factor), then scaled to the area with linear
// filtering, texel centres at half pixels, edges clamped. Here both passes are one: each
// output row blends at most two picture rows at the picture's width, and each output
// column at most two picture columns, with weights of 1/1024. Inside a prescaled block the
// weights are 0, so most pixels are a palette lookup and most rows a copy of the one above.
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
  // with `second` by weight/1024 (weight 0: `first` alone).
  struct Sample {
    uint16_t first = 0;
    uint16_t second = 0;
    uint16_t weight = 0;
    friend bool operator==(const Sample&, const Sample&) = default;
  };
  // The samples of `output` pixels fitting `source` pixels, as described above.
  static std::vector<Sample> axis_samples(int source, int output);

 private:
  // A column step: `count` pixels of source column `first` (weight 0), or one pixel that
  // blends two columns.
  struct ColumnStep {
    Sample sample;
    uint16_t count = 1;
  };
  struct Channels {
    uint32_t r, g, b;  // component x 1024
  };

  void plan(int picture_width, int picture_height, int width, int height);
  // One output row from row_pixels_ (and row_channels_ where the row blends two rows).
  void draw_row(uint32_t* row, bool blended_rows);

  int picture_width_ = -1, picture_height_ = -1, width_ = -1, height_ = -1;
  std::vector<Sample> rows_;
  std::vector<ColumnStep> columns_;
  std::vector<uint32_t> row_pixels_;    // the row being drawn at the picture's width, packed
  std::vector<Channels> row_channels_;  // the same with 10 more bits, for blended rows
};
