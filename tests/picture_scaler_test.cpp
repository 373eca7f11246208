// The window's picture, enlarged on the processor, against the same two passes done the
// slow way: the picture enlarged by whole numbers into a large image, then each output
// pixel sampled from it with linear filtering in floating point.
#include "host/shared/picture_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "host/shared/picture.h"
#include "host/shared/screen_area.h"
#include "pc/vga.h"

namespace {

// A picture of random indices over a random palette: neighbours differ as much as
// anything can, so every blend shows.
vpc::Picture noise_picture(int width, int height, uint32_t seed) {
  vpc::Picture picture;
  picture.width = width;
  picture.height = height;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<uint8_t>(seed >> 16);
  };
  for (vpc::Rgb6& c : picture.palette)
    c = {uint8_t(next() & 63), uint8_t(next() & 63), uint8_t(next() & 63)};
  picture.palette[0] = {0, 0, 0};
  picture.palette[1] = {63, 63, 63};
  picture.indices.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (uint8_t& i : picture.indices) i = (next() & 1) != 0 ? next() : uint8_t(next() & 1);
  return picture;
}

// Nearest-neighbour by whole numbers, then linear filtering with texel centres at half
// pixels and clamped edges, in double precision, each channel rounded at the end.
std::vector<uint32_t> scaled_slowly(const vpc::Picture& picture, int width, int height) {
  std::vector<uint32_t> pixels;
  host::to_xrgb8888(picture, &pixels);
  const int fx = host::prescale_factor(width, picture.width);
  const int fy = host::prescale_factor(height, picture.height);
  const int pw = picture.width * fx, ph = picture.height * fy;
  std::vector<uint32_t> prescaled(static_cast<size_t>(pw) * static_cast<size_t>(ph));
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; ++x)
      prescaled[static_cast<size_t>(y * pw + x)] =
          pixels[static_cast<size_t>((y / fy) * picture.width + x / fx)];
  const auto texel = [&](int x, int y, int shift) {
    x = std::clamp(x, 0, pw - 1);
    y = std::clamp(y, 0, ph - 1);
    return static_cast<double>((prescaled[static_cast<size_t>(y * pw + x)] >> shift) & 0xFF);
  };
  std::vector<uint32_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const double v = (y + 0.5) * ph / height - 0.5;
    const int y0 = static_cast<int>(std::floor(v));
    const double ty = v - y0;
    for (int x = 0; x < width; ++x) {
      const double u = (x + 0.5) * pw / width - 0.5;
      const int x0 = static_cast<int>(std::floor(u));
      const double tx = u - x0;
      uint32_t pixel = 0;
      for (const int shift : {16, 8, 0}) {
        const double top = texel(x0, y0, shift) * (1 - tx) + texel(x0 + 1, y0, shift) * tx;
        const double bottom =
            texel(x0, y0 + 1, shift) * (1 - tx) + texel(x0 + 1, y0 + 1, shift) * tx;
        pixel |= static_cast<uint32_t>(std::lround(top * (1 - ty) + bottom * ty)) << shift;
      }
      out[static_cast<size_t>(y * width + x)] = pixel;
    }
  }
  return out;
}

int channel_difference(uint32_t a, uint32_t b) {
  int worst = 0;
  for (const int shift : {16, 8, 0})
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                     static_cast<int>((b >> shift) & 0xFF)));
  return worst;
}

TEST(PictureScaler, GivesTheTwoPassPictureWithinOneLevelPerChannel) {
  struct Case {
    int picture_width, picture_height, width, height;
  };
  const std::vector<Case> cases = {
      {320, 400, 960, 720},   {320, 200, 960, 720}, {320, 400, 640, 480},  {320, 200, 1440, 1080},
      {320, 400, 1440, 1080}, {320, 400, 333, 250}, {320, 200, 1001, 751}, {320, 400, 320, 240},
      {320, 400, 200, 150},   {7, 5, 29, 23},       {3, 2, 1000, 3},       {640, 400, 2560, 1920},
  };
  uint32_t seed = 1;
  for (const Case& c : cases) {
    const vpc::Picture picture = noise_picture(c.picture_width, c.picture_height, seed++);
    const std::vector<uint32_t> expected = scaled_slowly(picture, c.width, c.height);
    // Drawn at a pitch wider than the area, into a buffer whose margin must stay as it was.
    const int pitch = c.width + 3;
    std::vector<uint32_t> out(static_cast<size_t>(pitch) * static_cast<size_t>(c.height),
                              0xDEADBEEF);
    host::PictureScaler scaler;
    scaler.draw(picture, c.width, c.height, out.data(), pitch);
    int worst = 0, worst_x = 0, worst_y = 0;
    bool margin_kept = true;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < pitch; ++x) {
        const uint32_t got = out[static_cast<size_t>(y * pitch + x)];
        if (x >= c.width) {
          margin_kept = margin_kept && got == 0xDEADBEEF;
          continue;
        }
        const int d = channel_difference(got, expected[static_cast<size_t>(y * c.width + x)]);
        if (d > worst) {
          worst = d;
          worst_x = x;
          worst_y = y;
        }
      }
    }
    const std::string what = std::to_string(c.picture_width) + "x" +
                             std::to_string(c.picture_height) + " to " + std::to_string(c.width) +
                             "x" + std::to_string(c.height);
    EXPECT_LE(worst, 1) << what << ", worst at " << worst_x << "," << worst_y;
    EXPECT_TRUE(margin_kept) << what << ": wrote beyond its width";
  }
}

TEST(PictureScaler, AnAreaOfWholeMultiplesIsPlainNearestNeighbour) {
  const vpc::Picture picture = noise_picture(320, 200, 7);
  std::vector<uint32_t> pixels;
  host::to_xrgb8888(picture, &pixels);
  std::vector<uint32_t> out(960u * 600u);
  host::PictureScaler scaler;
  scaler.draw(picture, 960, 600, out.data(), 960);
  int wrong = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 960; ++x)
      wrong += out[static_cast<size_t>(y * 960 + x)] !=
               pixels[static_cast<size_t>((y / 3) * 320 + x / 3)];
  EXPECT_EQ(wrong, 0);
}

TEST(PictureScaler, APaletteChangeAloneIsDrawnAfresh) {
  // The plan is kept between draws of one size; the colours must not be.
  vpc::Picture picture = noise_picture(320, 400, 3);
  host::PictureScaler scaler;
  std::vector<uint32_t> out(960u * 720u);
  scaler.draw(picture, 960, 720, out.data(), 960);
  picture.palette[picture.indices[0]] = {1, 2, 3};
  scaler.draw(picture, 960, 720, out.data(), 960);
  const std::vector<uint32_t> expected = scaled_slowly(picture, 960, 720);
  int worst = 0;
  for (size_t i = 0; i < out.size(); ++i)
    worst = std::max(worst, channel_difference(out[i], expected[i]));
  EXPECT_LE(worst, 1);
  EXPECT_EQ(out[0], expected[0]);
}

TEST(PictureScaler, StreamingAndPlainStoresMakeTheSameBytes) {
  // Streaming stores need 16- or 32-byte boundaries: origins 0 to 7 pixels past one, and
  // widths that end anywhere in a block, go through the head, the body and the tail.
  struct Case {
    int picture_width, picture_height, width, height;
  };
  const std::vector<Case> cases = {
      {320, 400, 960, 720}, {320, 400, 1440, 1080}, {320, 200, 1001, 751},
      {7, 5, 29, 23},       {3, 2, 1000, 3},        {320, 400, 3, 2},
  };
  using Stores = host::RowWidener::Stores;
  uint32_t seed = 11;
  for (const Case& c : cases) {
    const vpc::Picture picture = noise_picture(c.picture_width, c.picture_height, seed++);
    for (size_t origin = 0; origin < 8; ++origin) {
      const int pitch = c.width + 5;
      const size_t size = static_cast<size_t>(pitch) * static_cast<size_t>(c.height) + 8;
      std::vector<uint32_t> plain(size, 0xDEADBEEF);
      host::PictureScaler(Stores::plain)
          .draw(picture, c.width, c.height, plain.data() + origin, pitch);
      for (const Stores stores : {Stores::streaming, Stores::wide_streaming, Stores::shuffled}) {
        if (!host::RowWidener::available(stores)) continue;
        std::vector<uint32_t> streamed(size, 0xDEADBEEF);
        host::PictureScaler(stores).draw(picture, c.width, c.height, streamed.data() + origin,
                                         pitch);
        EXPECT_EQ(plain, streamed)
            << c.width << "x" << c.height << " at " << origin
            << (stores == Stores::wide_streaming ? ", 8" : ", 4") << " a block";
      }
    }
  }
}

TEST(PictureScaler, RowsDrawnInBandsAreTheWholePictures) {
  // A band may start or end between the two rows a blended row lies between, or between
  // a row and its copy right below; each is drawn alone into a buffer of its own rows,
  // from the bottom band up, so that the rows each band finds made are the band below's.
  struct Case {
    int picture_width, picture_height, width, height;
  };
  const std::vector<Case> cases = {{320, 400, 1140, 855}, {320, 200, 1001, 751}, {7, 5, 29, 23}};
  uint32_t seed = 31;
  for (const Case& c : cases) {
    const vpc::Picture picture = noise_picture(c.picture_width, c.picture_height, seed++);
    const auto width = static_cast<size_t>(c.width);
    std::vector<uint32_t> whole(width * static_cast<size_t>(c.height));
    host::PictureScaler().draw(picture, c.width, c.height, whole.data(), c.width);
    for (const int band : {1, 2, 7, 57, c.height}) {
      host::PictureScaler scaler;
      scaler.start(picture, c.width, c.height);
      std::vector<uint32_t> stitched(whole.size());
      for (int first = (c.height - 1) / band * band; first >= 0; first -= band) {
        const int rows = std::min(band, c.height - first);
        std::vector<uint32_t> rows_drawn(width * static_cast<size_t>(rows) + 1, 0xDEADBEEF);
        scaler.draw_rows(first, rows, rows_drawn.data(), c.width);
        EXPECT_EQ(rows_drawn.back(), 0xDEADBEEF) << "past row " << first + rows;
        std::copy(rows_drawn.begin(), rows_drawn.end() - 1,
                  stitched.begin() + static_cast<ptrdiff_t>(width) * first);
      }
      EXPECT_EQ(stitched, whole) << c.width << "x" << c.height << " in bands of " << band;
    }
    // Rows outside the area are not drawn.
    std::vector<uint32_t> untouched(width * 2, 0xDEADBEEF);
    host::PictureScaler scaler;
    scaler.start(picture, c.width, c.height);
    for (const auto& [first, count] : {std::pair{c.height - 1, 2}, {-1, 1}, {0, 0}})
      scaler.draw_rows(first, count, untouched.data(), c.width);
    EXPECT_EQ(untouched, std::vector<uint32_t>(width * 2, 0xDEADBEEF));
  }
}

TEST(PictureScaler, AWebPagesPixelsAreTheWindowsAsOpaqueRgbaBytes) {
  // Every kind of pixel: runs, blended columns, blended rows and both at once.
  struct Case {
    int picture_width, picture_height, width, height;
  };
  const std::vector<Case> cases = {{320, 400, 1100, 825}, {320, 200, 1001, 751}, {7, 5, 29, 23}};
  using Pixels = host::PictureScaler::Pixels;
  uint32_t seed = 21;
  for (const Case& c : cases) {
    const vpc::Picture picture = noise_picture(c.picture_width, c.picture_height, seed++);
    const size_t size = static_cast<size_t>(c.width) * static_cast<size_t>(c.height);
    std::vector<uint32_t> window(size);
    std::vector<uint32_t> page(size);
    host::PictureScaler(host::RowWidener::Stores::plain, Pixels::xrgb8888)
        .draw(picture, c.width, c.height, window.data(), c.width);
    host::PictureScaler(host::RowWidener::Stores::plain, Pixels::rgba8888)
        .draw(picture, c.width, c.height, page.data(), c.width);
    size_t wrong = 0;
    for (size_t i = 0; i < size; ++i) {
      const auto* bytes = reinterpret_cast<const uint8_t*>(&page[i]);
      const uint32_t rgba = uint32_t{bytes[0]} << 16 | uint32_t{bytes[1]} << 8 | bytes[2];
      wrong += rgba != window[i] || bytes[3] != 255;
    }
    EXPECT_EQ(wrong, 0u) << c.width << "x" << c.height;
  }
}

TEST(PictureScaler, BlocksOfColumnsMakeTheSameBytesAsOneAtATime) {
  // Sizes shrunk, enlarged a little and by whole numbers and halves, so that blocks start
  // on runs and on blends alike, with each kind of pixel.
  struct Case {
    int picture_width, picture_height, width, height;
  };
  const std::vector<Case> cases = {
      {320, 400, 1440, 1080}, {320, 200, 1440, 1080}, {320, 400, 1100, 825}, {320, 200, 1001, 751},
      {320, 400, 1366, 768},  {320, 400, 333, 250},   {320, 400, 200, 150},  {320, 200, 639, 479},
      {640, 400, 2560, 1440}, {7, 5, 29, 23},         {3, 2, 1000, 3},       {320, 400, 3, 2},
      {320, 400, 960, 720},   {320, 200, 1920, 1080},
  };
  using Blends = host::PictureScaler::Blends;
  using Pixels = host::PictureScaler::Pixels;
  const auto draw = [](const vpc::Picture& picture, const Case& c, Pixels pixels, Blends blends) {
    std::vector<uint32_t> out(static_cast<size_t>(c.width) * static_cast<size_t>(c.height));
    host::PictureScaler(host::RowWidener::Stores::plain, pixels, blends)
        .draw(picture, c.width, c.height, out.data(), c.width);
    return out;
  };
  if (host::PictureScaler::blends_at_start() != Blends::in_blocks)
    GTEST_SKIP() << "no blocks on this processor";
  uint32_t seed = 31;
  for (const Case& c : cases) {
    const vpc::Picture picture = noise_picture(c.picture_width, c.picture_height, seed++);
    for (const Pixels pixels : {Pixels::xrgb8888, Pixels::rgba8888}) {
      const std::vector<uint32_t> one = draw(picture, c, pixels, Blends::one_at_a_time);
      const std::vector<uint32_t> blocks = draw(picture, c, pixels, Blends::in_blocks);
      size_t wrong = 0;
      for (size_t i = 0; i < one.size(); ++i) wrong += one[i] != blocks[i];
      EXPECT_EQ(wrong, 0u) << c.picture_width << "x" << c.picture_height << " to " << c.width << "x"
                           << c.height << (pixels == Pixels::rgba8888 ? ", RGBA" : "");
    }
  }
}

}  // namespace
