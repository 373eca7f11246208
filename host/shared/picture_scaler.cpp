#include "host/shared/picture_scaler.h"

#include <algorithm>
#include <cstring>

#include "host/shared/picture.h"
#include "host/shared/screen_area.h"

namespace {

constexpr uint32_t kOne = 1024;  // a weight of 1 along a row
constexpr int kWeightBits = 10;

uint32_t red(uint32_t pixel) {
  return (pixel >> 16) & 0xFFu;
}
uint32_t green(uint32_t pixel) {
  return (pixel >> 8) & 0xFFu;
}
uint32_t blue(uint32_t pixel) {
  return pixel & 0xFFu;
}

// A pixel's components 21 bits apart, so that one 64-bit multiply-add blends all three:
// each component times 1024 (18 bits) or times 16 times 512 (21 bits) keeps to its field.
constexpr int kRedField = 42, kGreenField = 21;
constexpr uint64_t kFields = (uint64_t{1} << kRedField) | (uint64_t{1} << kGreenField) | 1;
constexpr uint64_t kSixteenths = kFields * 0xFFFu;  // each field's low 12 bits

uint64_t spread(uint32_t pixel) {
  return (uint64_t{red(pixel)} << kRedField) | (uint64_t{green(pixel)} << kGreenField) |
         blue(pixel);
}

// Spread components each divided by 2^shift, rounded, packed.
uint32_t pack_spread(uint64_t v, int shift) {
  v += kFields << (shift - 1);
  return static_cast<uint32_t>(((v >> (kRedField + shift)) << 16) |
                               (((v >> (kGreenField + shift)) & 0xFFu) << 8) |
                               ((v >> shift) & 0xFFu));
}

// A blend in 1024ths (spread) rounded to 16ths, each component in its field's low 12 bits.
uint64_t to_sixteenths(uint64_t v) {
  return ((v + (kFields << 5)) >> 6) & kSixteenths;
}

}  // namespace

std::vector<PictureScaler::Sample> PictureScaler::axis_samples(int source, int output, int one) {
  std::vector<Sample> samples;
  if (source <= 0 || output <= 0 || one <= 0) return samples;
  const int64_t factor = prescale_factor(output, source);
  const int64_t prescaled = source * factor;
  const int64_t denominator = 2 * int64_t{output};
  samples.reserve(static_cast<size_t>(output));
  for (int64_t i = 0; i < output; ++i) {
    // The prescaled coordinate (i + 0.5) * prescaled / output - 0.5, never below 0 because
    // prescaled >= output, split into texel and fraction.
    const int64_t numerator = (2 * i + 1) * prescaled - output;
    int64_t texel = numerator / denominator;
    int64_t weight = (numerator % denominator * 2 * one + denominator) / (2 * denominator);
    if (weight == one) {
      ++texel;
      weight = 0;
    }
    const int64_t next = std::min(texel + 1, prescaled - 1);
    Sample s;
    s.first = static_cast<uint16_t>(texel / factor);
    s.second = static_cast<uint16_t>(next / factor);
    s.weight = static_cast<uint16_t>(weight);
    if (s.first == s.second || s.weight == 0) {
      s.second = s.first;
      s.weight = 0;
    }
    samples.push_back(s);
  }
  return samples;
}

void PictureScaler::plan(int picture_width, int picture_height, int width, int height) {
  if (picture_width == picture_width_ && picture_height == picture_height_ && width == width_ &&
      height == height_)
    return;
  picture_width_ = picture_width;
  picture_height_ = picture_height;
  width_ = width;
  height_ = height;
  rows_ = axis_samples(picture_height, height, kOne);
  const std::vector<Sample> rows_256 = axis_samples(picture_height, height, 256);
  const std::vector<Sample> rows_512 = axis_samples(picture_height, height, 512);
  row_weights_.clear();
  row_weights_512_.clear();
  single_rows_.assign(static_cast<size_t>(picture_height), -1);
  for (size_t y = 0; y < rows_.size(); ++y) {
    // The same texel at both resolutions, but a weight near 0 or 1 may round differently:
    // the weight in 256ths then says first alone (0) or second alone (256).
    const Sample& s = rows_[y];
    const Sample& coarse = rows_256[y];
    row_weights_.push_back(coarse.first == s.first ? coarse.weight : uint16_t{256});
    row_weights_512_.push_back(rows_512[y].first == s.first ? rows_512[y].weight : uint16_t{512});
    if (s.weight == 0 && single_rows_[s.first] < 0) single_rows_[s.first] = static_cast<int>(y);
  }
  column_runs_.clear();
  column_blends_.clear();
  const std::vector<Sample> columns = axis_samples(picture_width, width, kOne);
  for (size_t x = 0; x < columns.size(); ++x) {
    const Sample& c = columns[x];
    if (c.weight != 0) column_blends_.push_back({static_cast<uint16_t>(x), c});
    if (!column_runs_.empty() && column_runs_.back().source == c.first) {
      ++column_runs_.back().count;
    } else {
      column_runs_.push_back({c.first, 1});
    }
  }
  blend_sixteenths_.resize(kSixteenthsRows * column_blends_.size());
  scratch_first_.resize(static_cast<size_t>(width));
  scratch_second_.resize(static_cast<size_t>(width));
}

namespace {

// Each run stores blocks of four copies, the last of which the next run partly
// overwrites: a vector store for every four pixels instead of a loop per pixel. Near the
// row's end only what belongs.
template <typename Run>
void fill_runs(const std::vector<Run>& runs, const uint8_t* indices,
               const std::array<uint32_t, 256>& lookup, uint32_t* row, size_t width) {
  constexpr size_t kBlock = 4;
  size_t x = 0;
  size_t i = 0;
  for (; i < runs.size() && x + runs[i].count + kBlock <= width; ++i) {
    const uint32_t pixel = lookup[indices[runs[i].source]];
    for (size_t k = 0; k < runs[i].count; k += kBlock)
      for (size_t j = 0; j < kBlock; ++j) row[x + k + j] = pixel;
    x += runs[i].count;
  }
  for (; i < runs.size(); ++i) {
    const uint32_t pixel = lookup[indices[runs[i].source]];
    for (const size_t end = x + runs[i].count; x < end; ++x) row[x] = pixel;
  }
}

}  // namespace

uint64_t PictureScaler::blend_column(const uint8_t* indices, const Sample& s) const {
  return spread_lookup_[indices[s.first]] * (kOne - s.weight) +
         spread_lookup_[indices[s.second]] * s.weight;
}

void PictureScaler::draw_single_row(const vpc::Picture& picture, uint16_t source,
                                    uint32_t* row) const {
  const uint8_t* indices = picture.indices.data() + source * static_cast<size_t>(picture_width_);
  const size_t width = static_cast<size_t>(width_);
  fill_runs(column_runs_, indices, lookup_, row, width);
  // The blended columns, and the same in 16ths for the rows that blend this row again.
  uint64_t* sixteenths = sixteenths_slot(source);
  for (const ColumnBlend& blend : column_blends_) {
    const uint64_t v = blend_column(indices, blend.sample);
    row[blend.x] = pack_spread(v, kWeightBits);
    *sixteenths++ = to_sixteenths(v);
  }
}

uint32_t* PictureScaler::single_row_at(const vpc::Picture& picture, size_t y, uint32_t* out,
                                       ptrdiff_t pitch) {
  uint32_t* row = out + static_cast<ptrdiff_t>(y) * pitch;
  if (drawn_[y] != 0) return row;
  drawn_[y] = 1;
  if (y > 0 && drawn_[y - 1] != 0 && rows_[y] == rows_[y - 1]) {
    std::memcpy(row, row - pitch, static_cast<size_t>(width_) * sizeof(uint32_t));
  } else {
    draw_single_row(picture, rows_[y].first, row);
  }
  return row;
}

const uint32_t* PictureScaler::single_row(const vpc::Picture& picture, uint16_t source,
                                          uint32_t* out, ptrdiff_t pitch,
                                          std::vector<uint32_t>* scratch) {
  const int y = single_rows_[source];
  if (y >= 0) return single_row_at(picture, static_cast<size_t>(y), out, pitch);
  draw_single_row(picture, source, scratch->data());
  return scratch->data();
}

uint64_t* PictureScaler::sixteenths_slot(uint16_t source) const {
  const size_t slot = source % kSixteenthsRows;
  sixteenths_rows_[slot] = source;
  return blend_sixteenths_.data() + slot * column_blends_.size();
}

const uint64_t* PictureScaler::sixteenths_of(const vpc::Picture& picture, uint16_t source) const {
  const size_t slot = source % kSixteenthsRows;
  if (sixteenths_rows_[slot] == source)
    return blend_sixteenths_.data() + slot * column_blends_.size();
  // Not kept (rows drawn out of their order): worked out again.
  const uint8_t* indices = picture.indices.data() + source * static_cast<size_t>(picture_width_);
  uint64_t* sixteenths = sixteenths_slot(source);
  for (size_t i = 0; i < column_blends_.size(); ++i)
    sixteenths[i] = to_sixteenths(blend_column(indices, column_blends_[i].sample));
  return sixteenths;
}

void PictureScaler::redraw_column_blends(const vpc::Picture& picture, const Sample& row_sample,
                                         uint16_t weight_512, uint32_t* row) const {
  // Across in 1024ths, rounded to 16ths, down in 512ths: within 0.41 of the exact value
  // before the last rounding, so within one level of it after.
  const size_t count = column_blends_.size();
  const uint64_t* top = sixteenths_of(picture, row_sample.first);
  const uint64_t* bottom = sixteenths_of(picture, row_sample.second);
  const uint64_t keep = 512u - weight_512, take = weight_512;
  for (size_t i = 0; i < count; ++i)
    row[column_blends_[i].x] = pack_spread(top[i] * keep + bottom[i] * take, 13);
}

void PictureScaler::draw(const vpc::Picture& picture, int width, int height, uint32_t* out,
                         ptrdiff_t pitch) {
  if (picture.width <= 0 || picture.height <= 0 || width <= 0 || height <= 0) return;
  plan(picture.width, picture.height, width, height);
  lookup_ = xrgb8888_palette(picture);
  for (size_t i = 0; i < lookup_.size(); ++i) spread_lookup_[i] = spread(lookup_[i]);
  const size_t row_bytes = static_cast<size_t>(width) * sizeof(uint32_t);
  // Top to bottom, so that the two rows a blended row needs are still in the cache: the
  // one below is drawn early, when the blended row comes.
  drawn_.assign(rows_.size(), 0);
  sixteenths_rows_.fill(-1);
  for (size_t y = 0; y < rows_.size(); ++y) {
    const Sample& s = rows_[y];
    if (s.weight == 0) {
      single_row_at(picture, y, out, pitch);
      continue;
    }
    uint32_t* row = out + static_cast<ptrdiff_t>(y) * pitch;
    if (y > 0 && s == rows_[y - 1]) {
      std::memcpy(row, row - pitch, row_bytes);
      continue;
    }
    // Byte by byte, every component at once; one blend of two exact rows with a weight in
    // 256ths stays within one level of the exact value.
    const auto* top =
        reinterpret_cast<const uint8_t*>(single_row(picture, s.first, out, pitch, &scratch_first_));
    const auto* bottom = reinterpret_cast<const uint8_t*>(
        single_row(picture, s.second, out, pitch, &scratch_second_));
    auto* bytes = reinterpret_cast<uint8_t*>(row);
    const uint16_t take = row_weights_[y], keep = static_cast<uint16_t>(256 - take);
    for (size_t i = 0; i < row_bytes; ++i)
      bytes[i] = static_cast<uint8_t>((top[i] * keep + bottom[i] * take + 128) >> 8);
    // Where the columns blend as well the pixel is blended twice: that once, exactly.
    if (!column_blends_.empty()) redraw_column_blends(picture, s, row_weights_512_[y], row);
  }
}
