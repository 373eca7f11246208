#include "host/headless/png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

void put_be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void add_chunk(std::vector<uint8_t>& out, const std::string& type,
               const std::vector<uint8_t>& data) {
  put_be32(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type.begin(), type.end());
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  put_be32(out, static_cast<uint32_t>(crc32(0L, body.data(), static_cast<uInt>(body.size()))));
}

std::vector<uint8_t> ihdr(uint32_t width, uint32_t height, uint8_t colour_type) {
  std::vector<uint8_t> data;
  put_be32(data, width);
  put_be32(data, height);
  data.insert(data.end(), {8, colour_type, 0, 0, 0});
  return data;
}

std::vector<uint8_t> deflate(const std::vector<uint8_t>& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> out(size);
  EXPECT_EQ(compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
  out.resize(size);
  return out;
}

const std::vector<uint8_t> kSignature = {137, 80, 78, 71, 13, 10, 26, 10};

// 32x8 so that swapped width/height or a wrong stride shows up; indices (7i+3) mod 256 use
// every palette entry once, and each entry has a distinct red component.
png::IndexedImage all_indices_image() {
  png::IndexedImage image;
  image.width = 32;
  image.height = 8;
  for (int i = 0; i < 256; ++i) image.pixels.push_back(static_cast<uint8_t>(7 * i + 3));
  for (int i = 0; i < 256; ++i)
    image.palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                             static_cast<uint8_t>(i * 37)};
  return image;
}

TEST(Png, RoundTripThroughFileIsExactAndDeterministic) {
  const png::IndexedImage image = all_indices_image();
  const std::vector<uint8_t> bytes = png::encode_indexed(image);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(png::encode_indexed(image), bytes);

  // Header: signature, then IHDR 32x8, depth 8, colour type 3, no interlace; then a 768-byte PLTE.
  std::vector<uint8_t> expected_start = kSignature;
  add_chunk(expected_start, "IHDR", ihdr(32, 8, 3));
  put_be32(expected_start, 768);
  expected_start.insert(expected_start.end(), {'P', 'L', 'T', 'E'});
  ASSERT_GT(bytes.size(), expected_start.size());
  EXPECT_EQ(
      std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(expected_start.size())),
      expected_start);

  const std::string path = ::testing::TempDir() + "png_test_roundtrip.png";
  std::string error;
  ASSERT_TRUE(png::write_indexed(path, image, &error)) << error;
  png::IndexedImage decoded;
  ASSERT_TRUE(png::read_indexed(path, &decoded, &error)) << error;
  std::remove(path.c_str());
  EXPECT_EQ(decoded.width, 32);
  EXPECT_EQ(decoded.height, 8);
  EXPECT_EQ(decoded.pixels, image.pixels);
  EXPECT_EQ(decoded.palette, image.palette);

  png::IndexedImage wrong_size = image;
  wrong_size.pixels.pop_back();
  EXPECT_TRUE(png::encode_indexed(wrong_size).empty());
  EXPECT_FALSE(png::write_indexed(path, wrong_size, &error));
}

TEST(Png, DecodesAllFilterTypesSplitIdatAndShortPalette) {
  constexpr int kWidth = 16;
  // Paeth first, where there is no row above; then every type, each after a different one.
  const std::vector<uint8_t> filters = {4, 1, 2, 3, 4, 0, 3, 2, 4, 4, 1, 4};
  const int height = static_cast<int>(filters.size());

  std::vector<uint8_t> pixels;
  uint32_t seed = 12345;
  for (int i = 0; i < kWidth * height; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Only four levels far apart: Paeth ties are common and the differences wrap around.
    pixels.push_back(static_cast<uint8_t>((seed >> 16) % 4 * 85));
  }

  auto at = [&](int x, int y) -> int {
    return (x < 0 || y < 0) ? 0 : pixels[static_cast<size_t>(y * kWidth + x)];
  };
  std::vector<uint8_t> raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(filters[static_cast<size_t>(y)]);
    for (int x = 0; x < kWidth; ++x) {
      const int a = at(x - 1, y), b = at(x, y - 1), c = at(x - 1, y - 1);
      int predictor = 0;
      switch (filters[static_cast<size_t>(y)]) {
        case 1:
          predictor = a;
          break;
        case 2:
          predictor = b;
          break;
        case 3:
          predictor = (a + b) / 2;
          break;
        case 4: {
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          predictor = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
          break;
        }
        default:
          break;
      }
      raw.push_back(static_cast<uint8_t>(at(x, y) - predictor));
    }
  }

  const std::vector<uint8_t> z = deflate(raw);
  const auto half = z.begin() + static_cast<long>(z.size() / 2);
  std::vector<uint8_t> file = kSignature;
  add_chunk(file, "IHDR", ihdr(kWidth, static_cast<uint32_t>(height), 3));
  add_chunk(file, "PLTE", {10, 20, 30, 40, 50, 60, 70, 80, 90});
  add_chunk(file, "tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'x'});
  add_chunk(file, "IDAT", std::vector<uint8_t>(z.begin(), half));
  add_chunk(file, "IDAT", std::vector<uint8_t>(half, z.end()));
  add_chunk(file, "IEND", {});

  png::IndexedImage decoded;
  std::string error;
  ASSERT_TRUE(png::decode_indexed(file, &decoded, &error)) << error;
  EXPECT_EQ(decoded.width, kWidth);
  EXPECT_EQ(decoded.height, height);
  EXPECT_EQ(decoded.pixels, pixels);
  std::array<png::Rgb8, 256> palette{};
  palette[0] = {10, 20, 30};
  palette[1] = {40, 50, 60};
  palette[2] = {70, 80, 90};
  EXPECT_EQ(decoded.palette, palette);
}

TEST(Png, RejectsCorruptOrUnsupportedFiles) {
  const std::vector<uint8_t> good = png::encode_indexed(all_indices_image());
  ASSERT_GT(good.size(), 100u);
  const size_t ihdr_crc = 8 + 8 + 13;                  // offset of the IHDR CRC
  const size_t idat_byte = good.size() - 12 - 12 - 5;  // inside the IDAT payload

  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> mutate;
  };
  const Case cases[] = {
      {"bad signature", [](std::vector<uint8_t>& b) { b[1] = 'Q'; }},
      {"IHDR CRC", [&](std::vector<uint8_t>& b) { b[ihdr_crc] ^= 0x01; }},
      {"IDAT payload", [&](std::vector<uint8_t>& b) { b[idat_byte] ^= 0x40; }},
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
      {"signature only", [](std::vector<uint8_t>& b) { b.resize(8); }},
      {"cut inside IHDR", [](std::vector<uint8_t>& b) { b.resize(20); }},
      {"cut in half", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }},
      {"no IEND", [](std::vector<uint8_t>& b) { b.resize(b.size() - 12); }},
      {"last byte missing", [](std::vector<uint8_t>& b) { b.pop_back(); }},
      {"bytes after IEND", [](std::vector<uint8_t>& b) { b.push_back(0); }},
      {"truecolour with valid CRC",
       [](std::vector<uint8_t>& b) {
         std::vector<uint8_t> other = kSignature;
         add_chunk(other, "IHDR", ihdr(32, 8, 2));
         other.insert(other.end(), b.begin() + 33, b.end());
         b = other;
       }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.mutate(bytes);
    png::IndexedImage image;
    image.width = -1;
    std::string error;
    EXPECT_FALSE(png::decode_indexed(bytes, &image, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_EQ(image.width, -1) << c.name << ": output touched on failure";
  }

  // The unmutated file decodes, so each failure above comes from its mutation.
  png::IndexedImage image;
  std::string error;
  EXPECT_TRUE(png::decode_indexed(good, &image, &error)) << error;
}

}  // namespace
