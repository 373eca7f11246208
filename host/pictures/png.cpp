/*
 * Encodes an 8-bit palette image as a PNG in memory and can write the result to a file. The pixel
 * rows are compressed with zlib as one stream, and the chunks follow the signature in the order a
 * PNG needs: header, palette, data, end. An empty result is the encoder's only sign of failure,
 * which the file writer turns into a message.
 */
#include "host/pictures/png.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "host/shared/output_file.h"

namespace host::png {
namespace {

constexpr std::array<uint8_t, 8> kSignature = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr size_t kMaxIdatPayload = size_t{1} << 20;  // split point for written IDAT chunks

// Returns false so that a caller can report and return in one statement. A null error pointer
// drops the message.
bool fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
  return false;
}

// PNG stores its integers with the highest byte first: 640 becomes 0, 0, 2, 128.
void put_be32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// Chunk CRC covers the type and the data, not the length.
uint32_t chunk_crc(const uint8_t* type_and_data, size_t size) {
  const uLong crc = crc32(0L, type_and_data, static_cast<uInt>(size));
  return static_cast<uint32_t>(crc);
}

// The length field counts the data alone, while the CRC also covers the four type letters: 13
// bytes of header data give a length of 13 and a CRC over 17 bytes. The array has a fifth element
// for the literal's NUL, which is not written.
void append_chunk(std::vector<uint8_t>& out, const char (&type)[5], const uint8_t* data,
                  size_t size) {
  put_be32(out, static_cast<uint32_t>(size));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (size > 0) out.insert(out.end(), data, data + size);
  put_be32(out, chunk_crc(out.data() + start, size + 4));
}

}  // namespace

std::vector<uint8_t> encode_indexed(const IndexedImage& image) {
  // Tested before the casts, which would turn a negative size into a huge one.
  if (image.width <= 0 || image.height <= 0) return {};
  const auto width = static_cast<size_t>(image.width);
  const auto height = static_cast<size_t>(image.height);
  if (image.pixels.size() != width * height) return {};

  // Filter type 0 on every row: a zero byte in front of the row's indices.
  std::vector<uint8_t> raw;
  // One filter byte per row: a 320 by 200 picture takes 321 * 200 = 64200 bytes.
  raw.reserve((width + 1) * height);
  for (size_t y = 0; y < height; ++y) {
    raw.push_back(0);
    const auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(y * width);
    raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(width));
  }

  // The worst-case size for the buffer; compress2 replaces it with the size really used, to which
  // the buffer is then cut.
  uLongf compressed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> compressed(compressed_size);
  if (compress2(compressed.data(), &compressed_size, raw.data(), static_cast<uLong>(raw.size()),
                9) != Z_OK) {
    return {};
  }
  compressed.resize(compressed_size);

  std::vector<uint8_t> out(kSignature.begin(), kSignature.end());

  std::vector<uint8_t> ihdr;
  put_be32(ihdr, static_cast<uint32_t>(image.width));
  put_be32(ihdr, static_cast<uint32_t>(image.height));
  ihdr.push_back(8);  // bit depth
  ihdr.push_back(3);  // colour type: palette
  ihdr.push_back(0);  // compression method
  ihdr.push_back(0);  // filter method
  ihdr.push_back(0);  // no interlace
  append_chunk(out, "IHDR", ihdr.data(), ihdr.size());

  std::vector<uint8_t> plte;
  plte.reserve(3 * image.palette.size());
  for (const Rgb8& c : image.palette) {
    plte.push_back(c.r);
    plte.push_back(c.g);
    plte.push_back(c.b);
  }
  append_chunk(out, "PLTE", plte.data(), plte.size());

  // Readers join the data of consecutive IDAT chunks, so the stream may be split at any byte: 2.5
  // MiB gives chunks of 1, 1 and 0.5 MiB.
  for (size_t pos = 0; pos < compressed.size(); pos += kMaxIdatPayload) {
    const size_t n = std::min(kMaxIdatPayload, compressed.size() - pos);
    append_chunk(out, "IDAT", compressed.data() + pos, n);
  }
  append_chunk(out, "IEND", nullptr, 0);
  return out;
}

bool write_indexed(const std::string& path, const IndexedImage& image, std::string* error) {
  const std::vector<uint8_t> bytes = encode_indexed(image);
  // Checked before the output file is touched, so an image that cannot be encoded does not disturb
  // a file already at the path.
  if (bytes.empty())
    return fail(error, path + ": invalid image (size must be positive and match the pixel count)");

  std::string reason;
  if (!write_output_file(path, bytes, &reason)) return fail(error, reason);
  return true;
}

}  // namespace host::png
