/*
 * Checks the indexed PNG encoder against bytes assembled by hand and against a decoder. The
 * helpers build the expected start of the stream, which must match exactly, while decode_png
 * recovers size, palette and pixels from the whole. A small image covers every index, and a far
 * larger one forces the compressed data into several chunks.
 */
#include "host/pictures/png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/png_reader.h"

namespace {

void put_be32(std::vector<uint8_t>& out, uint32_t v) {
  // The most significant byte goes first, whatever the host's byte order: 768 becomes 0, 0, 3, 0.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void add_chunk(std::vector<uint8_t>& out, const std::string& type,
               const std::vector<uint8_t>& data) {
  put_be32(out, static_cast<uint32_t>(data.size()));
  // The length counts the data alone, but the CRC covers the type as well, so the two are joined
  // before crc32 runs.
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

const std::vector<uint8_t> kSignature = {137, 80, 78, 71, 13, 10, 26, 10};

// 32x8 so that swapped width/height or a wrong stride shows up; indices (7i+3) mod 256 use
// every palette entry once, and each entry has a distinct red component.
host::png::IndexedImage all_indices_image() {
  host::png::IndexedImage image;
  image.width = 32;
  image.height = 8;
  // Since 7 is odd, no index repeats within 256 steps. The cast wraps: i = 36 gives 255 and i = 37
  // gives 6.
  for (int i = 0; i < 256; ++i) image.pixels.push_back(static_cast<uint8_t>(7 * i + 3));
  for (int i = 0; i < 256; ++i)
    image.palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                             static_cast<uint8_t>(i * 37)};
  return image;
}

TEST(Png, RoundTripThroughFileIsExactAndDeterministic) {
  const host::png::IndexedImage image = all_indices_image();
  const std::vector<uint8_t> bytes = host::png::encode_indexed(image);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(host::png::encode_indexed(image), bytes);

  // Header: signature, then IHDR 32x8, depth 8, colour type 3, no interlace; then a 768-byte PLTE.
  std::vector<uint8_t> expected_start = kSignature;
  add_chunk(expected_start, "IHDR", ihdr(32, 8, 3));
  // 256 entries of 3 bytes each. Length and type are written directly because add_chunk would also
  // append data and a CRC, and the comparison stops before the palette's data.
  put_be32(expected_start, 768);
  expected_start.insert(expected_start.end(), {'P', 'L', 'T', 'E'});
  ASSERT_GT(bytes.size(), expected_start.size());
  EXPECT_EQ(
      std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(expected_start.size())),
      expected_start);

  // Read back by an independent decoder, from the file that write_indexed made.
  const std::string path = ::testing::TempDir() + "png_test_roundtrip.png";
  std::string error;
  ASSERT_TRUE(host::png::write_indexed(path, image, &error)) << error;
  const std::vector<uint8_t> file = read_file_bytes(path);
  std::remove(path.c_str());
  EXPECT_EQ(file, bytes);
  const std::optional<DecodedPng> decoded = decode_png(file, &error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->width, 32);
  EXPECT_EQ(decoded->height, 8);
  EXPECT_EQ(decoded->bit_depth, 8);
  EXPECT_EQ(decoded->colour_type, 3);
  EXPECT_FALSE(decoded->interlaced);
  EXPECT_EQ(decoded->palette_entries, 256u);
  EXPECT_FALSE(decoded->has_transparency);
  EXPECT_EQ(decoded->pixels, image.pixels);
  EXPECT_EQ(decoded->palette, image.palette);

  // With 255 indices for a 32x8 image, the encoder must return no bytes and the writer must return
  // false.
  host::png::IndexedImage wrong_size = image;
  wrong_size.pixels.pop_back();
  EXPECT_TRUE(host::png::encode_indexed(wrong_size).empty());
  EXPECT_FALSE(host::png::write_indexed(path, wrong_size, &error));
}

TEST(Png, ImageDataPastOneChunkIsSplitAndReadsBackWhole) {
  // Noise hardly compresses: 1200 x 1000 indices need more than one IDAT chunk of 1 MiB.
  host::png::IndexedImage image;
  image.width = 1200;
  image.height = 1000;
  uint32_t seed = 1;
  for (int i = 0; i < image.width * image.height; ++i) {
    // Unsigned overflow wraps, so the sequence is the same on every run. The top byte is used
    // because the low bits of such a generator repeat after short cycles.
    seed = seed * 1103515245u + 12345u;
    image.pixels.push_back(static_cast<uint8_t>(seed >> 24));
  }
  const std::vector<uint8_t> bytes = host::png::encode_indexed(image);
  size_t idat_chunks = 0;
  // Starts past the 8-byte signature; the condition keeps the length and type fields, 4 bytes
  // each, inside the vector.
  for (size_t at = 8; at + 8 <= bytes.size();) {
    const uint32_t length = uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
                            uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
    idat_chunks += std::string(bytes.begin() + static_cast<long>(at + 4),
                               bytes.begin() + static_cast<long>(at + 8)) == "IDAT";
    // Length, type and CRC take 12 bytes around the data, so the 13-byte IHDR at 8 leads to the
    // next chunk at 33.
    at += 12 + length;
  }
  EXPECT_GE(idat_chunks, 2u);
  std::string error;
  const std::optional<DecodedPng> decoded = decode_png(bytes, &error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->width, 1200);
  EXPECT_EQ(decoded->height, 1000);
  EXPECT_EQ(decoded->pixels, image.pixels);
}

}  // namespace
