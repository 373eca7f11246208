#include "host/shared/picture_scaler.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "host/shared/picture.h"
#include "host/shared/screen_area.h"

namespace {

constexpr uint32_t kOne = 1024;  // a weight of 1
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
uint32_t pack(uint32_t r, uint32_t g, uint32_t b) {
  return (r << 16) | (g << 8) | b;
}

uint32_t mix(uint32_t a, uint32_t b, uint32_t weight) {
  return a * (kOne - weight) + b * weight;
}

// Two packed pixels blended, rounded to the nearest.
uint32_t blend_pixels(uint32_t a, uint32_t b, uint32_t weight) {
  constexpr uint32_t kHalf = kOne / 2;
  return pack((mix(red(a), red(b), weight) + kHalf) >> kWeightBits,
              (mix(green(a), green(b), weight) + kHalf) >> kWeightBits,
              (mix(blue(a), blue(b), weight) + kHalf) >> kWeightBits);
}

}  // namespace

std::vector<PictureScaler::Sample> PictureScaler::axis_samples(int source, int output) {
  std::vector<Sample> samples;
  if (source <= 0 || output <= 0) return samples;
  const int64_t factor = prescale_factor(output, source);
  const int64_t prescaled = source * factor;
  const int64_t denominator = 2 * int64_t{output};
  samples.reserve(static_cast<size_t>(output));
  for (int64_t i = 0; i < output; ++i) {
    // The prescaled coordinate (i + 0.5) * prescaled / output - 0.5, never below 0 because
    // prescaled >= output, split into texel and fraction.
    const int64_t numerator = (2 * i + 1) * prescaled - output;
    int64_t texel = numerator / denominator;
    int64_t weight = (numerator % denominator * 2 * kOne + denominator) / (2 * denominator);
    if (weight == kOne) {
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
  rows_ = axis_samples(picture_height, height);
  columns_.clear();
  for (const Sample& s : axis_samples(picture_width, width)) {
    if (s.weight == 0 && !columns_.empty() && columns_.back().sample == s) {
      ++columns_.back().count;
    } else {
      columns_.push_back(ColumnStep{s, 1});
    }
  }
  row_pixels_.resize(static_cast<size_t>(picture_width));
  row_channels_.resize(static_cast<size_t>(picture_width));
}

void PictureScaler::draw(const vpc::Picture& picture, int width, int height, uint32_t* out,
                         ptrdiff_t pitch) {
  if (picture.width <= 0 || picture.height <= 0 || width <= 0 || height <= 0) return;
  plan(picture.width, picture.height, width, height);
  std::array<uint32_t, 256> lookup;
  for (size_t i = 0; i < lookup.size(); ++i) {
    const vpc::Rgb6 c = picture.palette[i];
    lookup[i] = pack(widen_component(c.r), widen_component(c.g), widen_component(c.b));
  }
  const size_t picture_width = static_cast<size_t>(picture.width);
  const size_t row_bytes = static_cast<size_t>(width) * sizeof(uint32_t);
  for (size_t y = 0; y < rows_.size(); ++y) {
    uint32_t* row = out + static_cast<ptrdiff_t>(y) * pitch;
    const Sample& s = rows_[y];
    if (y > 0 && s == rows_[y - 1]) {
      std::memcpy(row, row - pitch, row_bytes);
      continue;
    }
    const uint8_t* first = picture.indices.data() + s.first * picture_width;
    if (s.weight == 0) {
      for (size_t x = 0; x < picture_width; ++x) row_pixels_[x] = lookup[first[x]];
      draw_row(row, false);
      continue;
    }
    const uint8_t* second = picture.indices.data() + s.second * picture_width;
    constexpr uint32_t kHalf = kOne / 2;
    for (size_t x = 0; x < picture_width; ++x) {
      const uint32_t a = lookup[first[x]], b = lookup[second[x]];
      Channels& c = row_channels_[x];
      c.r = mix(red(a), red(b), s.weight);
      c.g = mix(green(a), green(b), s.weight);
      c.b = mix(blue(a), blue(b), s.weight);
      row_pixels_[x] = pack((c.r + kHalf) >> kWeightBits, (c.g + kHalf) >> kWeightBits,
                            (c.b + kHalf) >> kWeightBits);
    }
    draw_row(row, true);
  }
}

void PictureScaler::draw_row(uint32_t* row, bool blended_rows) {
  for (const ColumnStep& step : columns_) {
    const Sample& s = step.sample;
    if (s.weight == 0) {
      row = std::fill_n(row, step.count, row_pixels_[s.first]);
    } else if (!blended_rows) {
      *row++ = blend_pixels(row_pixels_[s.first], row_pixels_[s.second], s.weight);
    } else {
      // Both blends at full precision, rounded once.
      constexpr uint32_t kHalf = kOne * kOne / 2;
      const Channels& a = row_channels_[s.first];
      const Channels& b = row_channels_[s.second];
      *row++ = pack((mix(a.r, b.r, s.weight) + kHalf) >> (2 * kWeightBits),
                    (mix(a.g, b.g, s.weight) + kHalf) >> (2 * kWeightBits),
                    (mix(a.b, b.b, s.weight) + kHalf) >> (2 * kWeightBits));
    }
  }
}
