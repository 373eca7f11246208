#include "host/shared/picture_scaler.h"

#include <algorithm>
#include <cstring>

#include "host/shared/picture.h"
#include "host/shared/screen_area.h"

namespace host {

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

// The output's pages are walked a few rows before they are stored to. A window's surface
// (X's shared memory) comes in 4 KB pages, and between two frames the processor forgets
// where they lie: each page's first streaming store would otherwise wait for that walk.
constexpr size_t kPagesAhead = 4;  // rows
constexpr size_t kPageBytes = 4096;

void ask_for_pages(const uint32_t* row, size_t pixels) {
  const auto* bytes = reinterpret_cast<const char*>(row);
  const size_t size = pixels * sizeof(uint32_t);
  for (size_t at = 0; at < size; at += kPageBytes) __builtin_prefetch(bytes + at, 0, 0);
  __builtin_prefetch(bytes + size - 1, 0, 0);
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
  for (size_t y = 0; y < rows_.size(); ++y) {
    // The same texel at both resolutions, but a weight near 0 or 1 may round differently:
    // the weight in 256ths then says first alone (0) or second alone (256).
    const Sample& s = rows_[y];
    const Sample& coarse = rows_256[y];
    row_weights_.push_back(coarse.first == s.first ? coarse.weight : uint16_t{256});
    row_weights_512_.push_back(rows_512[y].first == s.first ? rows_512[y].weight : uint16_t{512});
  }
  // Along a row: a narrow pixel for each blended column, and one for each run of columns
  // showing one picture column alone.
  column_runs_.clear();
  column_blends_.clear();
  const std::vector<Sample> columns = axis_samples(picture_width, width, kOne);
  std::vector<uint16_t> narrow_of_output(columns.size());
  std::vector<Sample> narrow_columns;  // the column sample of each narrow pixel
  size_t next = 0;
  for (size_t x = 0; x < columns.size(); ++x) {
    const Sample& c = columns[x];
    if (c.weight != 0) {
      column_blends_.push_back({static_cast<uint16_t>(next++), c});
      narrow_columns.push_back(c);
    } else if (x == 0 || columns[x - 1].weight != 0 || columns[x - 1].first != c.first) {
      column_runs_.push_back({static_cast<uint16_t>(next++), c.first});
      narrow_columns.push_back(c);
    }
    narrow_of_output[x] = static_cast<uint16_t>(next - 1);
  }
  narrow_width_ = next;
  narrow_is_picture_ =
      column_blends_.empty() && column_runs_.size() == static_cast<size_t>(picture_width);
  const std::vector<uint16_t> pair_of_output = plan_pairs(columns);
  if (!pair_of_output.empty()) narrow_width_ = 2 * pair_columns_;
  widener_.plan(pair_of_output.empty() ? narrow_of_output : pair_of_output);
  slot_width_ = narrow_width_ + RowWidener::kRoom;
  slot_pixels_.assign(kRowSlots * slot_width_, 0);
  slot_sixteenths_.assign(narrow_is_picture_ ? 0 : kRowSlots * slot_width_ * 4, 0);
  blended_.assign(slot_width_, 0);
  blocks_.clear();
  if (pair_of_output.empty()) plan_blocks(narrow_columns);
}

std::vector<uint16_t> PictureScaler::plan_pairs(const std::vector<Sample>& columns) {
  pair_columns_ = 0;
  pair_weights_.clear();
  slot_runs_.clear();
  if (!kColumnPairs || blends_ != Blends::in_blocks || narrow_is_picture_) return {};
  const size_t picture_width = static_cast<size_t>(picture_width_);
  const size_t rounded = (picture_width + 3) / 4 * 4;
  std::vector<uint16_t> weights(rounded, 0);
  std::vector<uint16_t> pair_of_output(columns.size());
  for (size_t x = 0; x < columns.size(); ++x) {
    const Sample& c = columns[x];
    if (c.weight == 0) {
      pair_of_output[x] = static_cast<uint16_t>(2 * c.first);
      continue;
    }
    if (c.second != c.first + 1 || (weights[c.first] != 0 && weights[c.first] != c.weight))
      return {};
    weights[c.first] = c.weight;
    pair_of_output[x] = static_cast<uint16_t>(2 * c.first + 1);
  }
  // Where the output shrinks past a pair, or skips one, a block would need more.
  for (size_t x = 0; x + 3 < pair_of_output.size(); x += 4)
    if (pair_of_output[x + 3] - pair_of_output[x] > 3) return {};
  pair_columns_ = rounded;
  pair_weights_.resize(4 * rounded);
  for (size_t c = 0; c < rounded; ++c)
    std::fill_n(pair_weights_.begin() + static_cast<ptrdiff_t>(4 * c), 4,
                static_cast<int16_t>(weights[c]));
  runs_width_ = rounded + 4;  // a blend reads four pixels from the next column
  slot_runs_.assign(kRowSlots * runs_width_, 0);
  return pair_of_output;
}

void PictureScaler::plan_blocks(const std::vector<Sample>& narrow_columns) {
  if (blends_ != Blends::in_blocks || narrow_is_picture_) return;
  // Each narrow pixel as the picture column it starts from and its weight; the last
  // block's pixels past the row blend column 0 with its neighbour and are ignored.
  constexpr size_t kBlock = kColumnBlockPixels;
  for (size_t at = 0; at < narrow_columns.size(); at += kBlock) {
    const uint32_t first = narrow_columns[at].first;
    std::array<uint32_t, kBlock> lanes{};
    std::array<uint16_t, kBlock> weights{};
    for (size_t i = 0; i < kBlock && at + i < narrow_columns.size(); ++i) {
      const Sample& column = narrow_columns[at + i];
      lanes[i] = column.first - first;
      // A row shrunk to fewer pixels than the picture's skips columns: one at a time then.
      if (lanes[i] >= kBlock) {
        blocks_.clear();
        return;
      }
      weights[i] = column.weight;
    }
    blocks_.push_back(column_block(first, lanes, weights));
  }
  picture_row_.assign(static_cast<size_t>(picture_width_) + kBlock, 0);
}

PictureScaler::Blends PictureScaler::blends_at_start() {
  static const Blends chosen =
      column_blocks_available() ? Blends::in_blocks : Blends::one_at_a_time;
  return chosen;
}

uint64_t PictureScaler::blend_column(const uint8_t* indices, const Sample& s) const {
  return spread_lookup_[indices[s.first]] * (kOne - s.weight) +
         spread_lookup_[indices[s.second]] * s.weight;
}

const uint32_t* PictureScaler::single_row(const vpc::Picture& picture, uint16_t source) {
  const size_t slot = slot_of(source);
  uint32_t* row = slot_pixels_.data() + slot * slot_width_;
  if (slot_rows_[slot] == source) return row;
  slot_rows_[slot] = source;
  const size_t picture_width = static_cast<size_t>(picture_width_);
  const uint8_t* indices = picture.indices.data() + source * picture_width;
  // The next picture row is asked for from memory now, to be there when it is made: the
  // picture is read once a frame, and between frames it leaves the cache.
  if (source + 1 < picture_height_)
    for (size_t i = 0; i < picture_width; i += 64) __builtin_prefetch(indices + picture_width + i);
  if (narrow_is_picture_) {
    for (size_t x = 0; x < picture_width; ++x) row[x] = lookup_[indices[x]];
    return row;
  }
  // The blended columns, and the same in 16ths for the rows that blend this row again.
  uint16_t* sixteenths = slot_sixteenths_.data() + slot * slot_width_ * 4;
  if (pair_columns_ != 0) {
    uint32_t* runs = slot_runs_.data() + slot * runs_width_;
    for (size_t x = 0; x < picture_width; ++x) runs[x] = lookup_[indices[x]];
    if constexpr (kColumnPairs)
      pair_row(runs, pair_weights_.data(), pair_columns_, row, sixteenths);
    return row;
  }
  if (!blocks_.empty()) {
    for (size_t x = 0; x < picture_width; ++x) picture_row_[x] = lookup_[indices[x]];
    blend_column_blocks(blocks_.data(), blocks_.size(), picture_row_.data(), row, sixteenths);
    return row;
  }
  for (const ColumnRun& run : column_runs_) row[run.at] = lookup_[indices[run.source]];
  for (const ColumnBlend& blend : column_blends_) {
    const uint64_t v = blend_column(indices, blend.sample);
    row[blend.at] = pack_spread(v, kWeightBits) | opaque_;
    const uint64_t fine = to_sixteenths(v);
    uint16_t* words = sixteenths + 4 * size_t{blend.at};
    words[0] = static_cast<uint16_t>(fine & 0xFFFu);
    words[1] = static_cast<uint16_t>((fine >> kGreenField) & 0xFFFu);
    words[2] = static_cast<uint16_t>(fine >> kRedField);
  }
  return row;
}

void PictureScaler::draw_blended_row(const vpc::Picture& picture, size_t y) {
  const Sample& s = rows_[y];
  // Byte by byte, every component at once; one blend of two exact rows with a weight in
  // 256ths stays within one level of the exact value.
  const auto* top = reinterpret_cast<const uint8_t*>(single_row(picture, s.first));
  const auto* bottom = reinterpret_cast<const uint8_t*>(single_row(picture, s.second));
  const uint16_t take = row_weights_[y], keep = static_cast<uint16_t>(256 - take);
  const uint32_t down = row_weights_512_[y], up = 512u - down;
  if (pair_columns_ != 0) {
    if constexpr (kColumnPairs)
      blend_pair_rows(runs_of(s.first), runs_of(s.second), sixteenths_of(s.first),
                      sixteenths_of(s.second), pair_columns_, take, static_cast<uint16_t>(down),
                      blended_.data());
    return;
  }
  if (!blocks_.empty()) {
    blend_row_blocks(blocks_.data(), blocks_.size(), reinterpret_cast<const uint32_t*>(top),
                     reinterpret_cast<const uint32_t*>(bottom), sixteenths_of(s.first),
                     sixteenths_of(s.second), take, static_cast<uint16_t>(down), blended_.data());
    return;
  }
  if (narrow_is_picture_ && blends_ == Blends::in_blocks) {
    blend_row_bytes(reinterpret_cast<const uint32_t*>(top),
                    reinterpret_cast<const uint32_t*>(bottom), narrow_width_, take,
                    blended_.data());
    return;
  }
  auto* bytes = reinterpret_cast<uint8_t*>(blended_.data());
  const size_t row_bytes = narrow_width_ * sizeof(uint32_t);
  // In 16 bits, which the sum never leaves (keep + take is 256), for wider vectors.
  for (size_t i = 0; i < row_bytes; ++i) {
    const auto sum = static_cast<uint16_t>(static_cast<uint16_t>(top[i] * keep) +
                                           static_cast<uint16_t>(bottom[i] * take) + 128u);
    bytes[i] = static_cast<uint8_t>(sum >> 8);
  }
  // Where the columns blend as well the pixel would be blended twice: that once, exactly,
  // across in 1024ths, rounded to 16ths, down in 512ths: within 0.41 of the exact value
  // before the last rounding, so within one level of it after.
  if (column_blends_.empty()) return;  // and no 16ths kept
  const uint16_t* top_16ths = sixteenths_of(s.first);
  const uint16_t* bottom_16ths = sixteenths_of(s.second);
  for (const ColumnBlend& blend : column_blends_) {
    const uint16_t* top_words = top_16ths + 4 * size_t{blend.at};
    const uint16_t* bottom_words = bottom_16ths + 4 * size_t{blend.at};
    uint32_t pixel = opaque_;
    for (size_t c = 0; c < 3; ++c)
      pixel |= ((top_words[c] * up + bottom_words[c] * down + 4096u) >> 13) << (8 * c);
    blended_[blend.at] = pixel;
  }
}

void PictureScaler::start(const vpc::Picture& picture, int width, int height) {
  picture_ = nullptr;
  if (picture.width <= 0 || picture.height <= 0 || width <= 0 || height <= 0) return;
  picture_ = &picture;
  plan(picture.width, picture.height, width, height);
  lookup_ = xrgb8888_palette(picture);
  opaque_ = 0;
  if (pixels_ == Pixels::rgba8888) {
    // Red and blue trade places, as the blends treat the three alike; the top byte is
    // alpha, which blends of 255 with 255 keep.
    opaque_ = 0xFF000000u;
    for (uint32_t& p : lookup_)
      p = opaque_ | (p & 0xFF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
  }
  for (size_t i = 0; i < lookup_.size(); ++i) spread_lookup_[i] = spread(lookup_[i]);
  slot_rows_.fill(-1);
}

void PictureScaler::draw_rows(int first, int count, uint32_t* out, ptrdiff_t pitch) {
  if (picture_ == nullptr || first < 0 || count <= 0 || first > height_ - count) return;
  const vpc::Picture& picture = *picture_;
  const auto width = static_cast<size_t>(width_);
  const auto begin = static_cast<size_t>(first);
  const size_t end = begin + static_cast<size_t>(count);
  const auto row_at = [&](size_t y) { return out + static_cast<ptrdiff_t>(y - begin) * pitch; };
  for (size_t y = begin; y < std::min(begin + kPagesAhead, end); ++y)
    ask_for_pages(row_at(y), width);
  // Top to bottom: a blended row comes right after the first of its two rows, which is
  // still in its slot.
  for (size_t y = begin; y < end; ++y) {
    const Sample& s = rows_[y];
    const uint32_t* row = blended_.data();
    if (s.weight == 0) {
      row = single_row(picture, s.first);
    } else if (y == begin || !(s == rows_[y - 1])) {
      draw_blended_row(picture, y);
    }
    // A row shown again right below is stored twice from one widening.
    const size_t shown = y + 1 < end && rows_[y + 1] == s ? 2 : 1;
    for (size_t ahead = y + kPagesAhead; ahead < y + kPagesAhead + shown; ++ahead)
      if (ahead < end) ask_for_pages(row_at(ahead), width);
    uint32_t* target = row_at(y);
    widener_.widen(row, target, shown == 2 ? target + pitch : nullptr);
    y += shown - 1;
  }
  widener_.finish();
}

}  // namespace host
