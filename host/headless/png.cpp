/*
 * Converts between an 8-bit palette image and the bytes of a PNG file, with wrappers that write
 * those bytes to disk or read them back. Encoding prefixes each row with a filter byte, compresses
 * the rows as one zlib stream and wraps it in checksummed chunks. Decoding walks the chunks in
 * order, gathers the compressed data into one buffer, inflates it to exactly the size the header
 * implies, then undoes the row filters from top to bottom. Failures come back as an empty vector
 * or as false with an optional message, and the caller's image changes only when decoding
 * succeeds.
 */
#include "host/headless/png.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace png {
namespace {

constexpr std::array<uint8_t, 8> kSignature = {137, 80, 78, 71, 13, 10, 26, 10};
// PNG lengths and dimensions stop at 2^31 - 1. Checking width and height against it also means the
// later casts to int cannot turn negative.
constexpr uint32_t kMaxChunkLength = 0x7fffffffu;
constexpr size_t kMaxIdatPayload = size_t{1} << 20;  // split point for written IDAT chunks
// Checked against the header before anything is allocated, so a tiny file claiming a huge picture
// is refused early. It also keeps the output size within zlib's 32-bit counter.
constexpr size_t kMaxRawBytes = size_t{1} << 30;     // decode limit for filtered image data
constexpr uInt kMaxInflateFeed = 1u << 30;

// Always returns false, so a caller can report and leave in one statement. A null error drops the
// message.
bool fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
  return false;
}

uint32_t read_be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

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

// The type is a four-letter literal whose terminating NUL makes the fifth element; only the four
// letters are written. The checksum is taken from out itself, where type and data now lie side by
// side. The start is kept as an index because the inserts may move the buffer. Data may be null
// when size is 0, as for IEND.
void append_chunk(std::vector<uint8_t>& out, const char (&type)[5], const uint8_t* data,
                  size_t size) {
  put_be32(out, static_cast<uint32_t>(size));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (size > 0) out.insert(out.end(), data, data + size);
  put_be32(out, chunk_crc(out.data() + start, size + 4));
}

bool is_chunk_type_valid(const uint8_t* type) {
  for (int i = 0; i < 4; ++i) {
    const uint8_t c = type[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

// Picks whichever of left (a), above (b) and upper left (c) is closest to a + b - c. With a=10,
// b=20, c=12 the estimate is 18 and the distances are 8, 2 and 6, so the result is 20. Ties must
// go to a, then b, then c, since the encoder that filtered the row used that same order.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  if (pb <= pc) return b;
  return c;
}

// Owns one zlib stream, released in the destructor only if initialisation succeeded. Copying is
// disabled because two owners would end the same stream twice. The stream is not reset between
// calls, so each object serves a single run.
class Inflater {
 public:
  Inflater() { ok_ = inflateInit(&stream_) == Z_OK; }
  ~Inflater() {
    if (ok_) inflateEnd(&stream_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // Inflates all of in into exactly out.size() bytes; the zlib stream must end exactly at
  // the end of both.
  bool run(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, std::string* error) {
    if (!ok_) return fail(error, "zlib initialisation failed");
    stream_.next_out = out.data();
    stream_.avail_out = static_cast<uInt>(out.size());
    size_t fed = 0;
    for (;;) {
      // zlib counts its input in a uInt, so a larger buffer is handed over in pieces. A new piece
      // is supplied only once the previous one is used up.
      if (stream_.avail_in == 0 && fed < in.size()) {
        const size_t n = std::min(in.size() - fed, size_t{kMaxInflateFeed});
        stream_.next_in = const_cast<Bytef*>(in.data() + fed);
        stream_.avail_in = static_cast<uInt>(n);
        fed += n;
      }
      const int ret = inflate(&stream_, Z_NO_FLUSH);
      if (ret == Z_STREAM_END) break;
      if (ret == Z_OK) continue;
      // No progress was possible. Input is refilled before each call, so the cause is either a
      // full output buffer or compressed data that stopped early, and avail_out tells which.
      if (ret == Z_BUF_ERROR) {
        if (stream_.avail_out == 0) return fail(error, "more image data than the size allows");
        return fail(error, "truncated compressed image data");
      }
      std::string message = "corrupt compressed image data";
      if (stream_.msg != nullptr) message += std::string(" (") + stream_.msg + ")";
      return fail(error, message);
    }
    // The stream ended by itself, but it must also have filled the output and used up the input.
    // Short output would leave rows of zeros that look like real pixels.
    if (stream_.avail_out != 0) return fail(error, "less image data than the size requires");
    if (stream_.avail_in != 0 || fed != in.size())
      return fail(error, "trailing bytes after compressed image data");
    return true;
  }

 private:
  z_stream stream_{};
  bool ok_ = false;
};

}  // namespace

// Returns an empty vector for a non-positive size, a pixel count other than width times height, or
// a compression failure. A valid image never gives an empty result, so callers can test for that
// alone.
std::vector<uint8_t> encode_indexed(const IndexedImage& image) {
  if (image.width <= 0 || image.height <= 0) return {};
  const auto width = static_cast<size_t>(image.width);
  const auto height = static_cast<size_t>(image.height);
  if (image.pixels.size() != width * height) return {};

  // Filter type 0 on every row: a zero byte in front of the row's indices.
  std::vector<uint8_t> raw;
  // One extra byte per row holds the filter type: a 320 by 200 picture takes 321 * 200 = 64200
  // bytes.
  raw.reserve((width + 1) * height);
  for (size_t y = 0; y < height; ++y) {
    raw.push_back(0);
    const auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(y * width);
    raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(width));
  }

  // The worst-case size, so compress2 has room even for data that does not shrink. The call
  // replaces compressed_size with the real length, to which the buffer is then cut.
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

  // The split ignores row boundaries, because a reader joins the pieces before inflating. A 2.5
  // MiB stream gives chunks of 1, 1 and 0.5 MiB.
  for (size_t pos = 0; pos < compressed.size(); pos += kMaxIdatPayload) {
    const size_t n = std::min(kMaxIdatPayload, compressed.size() - pos);
    append_chunk(out, "IDAT", compressed.data() + pos, n);
  }
  append_chunk(out, "IEND", nullptr, 0);
  return out;
}

bool write_indexed(const std::string& path, const IndexedImage& image, std::string* error) {
  const std::vector<uint8_t> bytes = encode_indexed(image);
  if (bytes.empty())
    return fail(error, path + ": invalid image (size must be positive and match the pixel count)");

  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return fail(error, path + ": " + std::strerror(errno));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Kept now because fclose may overwrite errno. The close is checked as well, since buffered
  // bytes may reach the disk only then and fail there.
  const int write_errno = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    // Chosen before the partial file is removed, as remove can change errno too.
    const int err = !written ? write_errno : errno;
    std::remove(path.c_str());
    return fail(error, path + ": " + std::strerror(err));
  }
  return true;
}

// Builds the picture in a local and moves it to *image as the last step, so a failure at any point
// leaves the caller's image untouched.
bool decode_indexed(const std::vector<uint8_t>& bytes, IndexedImage* image, std::string* error) {
  if (bytes.size() < kSignature.size() ||
      !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
    return fail(error, "not a PNG file (bad signature)");
  }

  IndexedImage result;
  bool seen_ihdr = false;
  bool seen_plte = false;
  bool seen_iend = false;
  // Tracks whether image data has not begun, is running, or has been interrupted by another chunk.
  // IDAT chunks must be consecutive, and the palette must come before them.
  enum class IdatState { kNone, kInRun, kAfterRun } idat_state = IdatState::kNone;
  std::vector<uint8_t> idat;

  size_t pos = kSignature.size();
  while (pos < bytes.size()) {
    // Length, type and checksum take 4 bytes each, so even an empty chunk needs 12. This check
    // also keeps the subtraction of 12 below from wrapping around.
    if (bytes.size() - pos < 12) return fail(error, "truncated file (incomplete chunk header)");
    const uint8_t* p = bytes.data() + pos;
    const uint32_t length = read_be32(p);
    if (length > kMaxChunkLength) return fail(error, "invalid chunk length");
    if (bytes.size() - pos - 12 < length) return fail(error, "truncated file (incomplete chunk)");
    const uint8_t* type = p + 4;
    const uint8_t* data = p + 8;
    // The length was checked against the remaining bytes first, so the checksum read after the
    // data stays inside the buffer.
    if (chunk_crc(type, size_t{length} + 4) != read_be32(data + length))
      return fail(error, "CRC mismatch in chunk at offset " + std::to_string(pos));
    if (!is_chunk_type_valid(type)) return fail(error, "invalid chunk type");
    const std::string name(reinterpret_cast<const char*>(type), 4);
    // Advanced before the chunk is handled, so after the break at IEND it points just past that
    // chunk and any leftover bytes show up as a difference from the file size.
    pos += size_t{length} + 12;

    if (!seen_ihdr && name != "IHDR") return fail(error, "first chunk is not IHDR");
    if (idat_state == IdatState::kInRun && name != "IDAT") idat_state = IdatState::kAfterRun;

    if (name == "IHDR") {
      if (seen_ihdr) return fail(error, "duplicate IHDR chunk");
      if (length != 13) return fail(error, "IHDR chunk has wrong length");
      const uint32_t w = read_be32(data);
      const uint32_t h = read_be32(data + 4);
      if (w == 0 || h == 0 || w > kMaxChunkLength || h > kMaxChunkLength)
        return fail(error, "invalid image size");
      if (data[8] != 8 || data[9] != 3)
        return fail(error, "unsupported format (only 8-bit palette images are read)");
      if (data[10] != 0) return fail(error, "unknown compression method");
      if (data[11] != 0) return fail(error, "unknown filter method");
      if (data[12] != 0) return fail(error, "interlaced images are not supported");
      // Both sides are below 2^31 + 1 here, so with a 64-bit size_t the product cannot overflow.
      if ((size_t{w} + 1) * size_t{h} > kMaxRawBytes) return fail(error, "image too large");
      result.width = static_cast<int>(w);
      result.height = static_cast<int>(h);
      seen_ihdr = true;
    } else if (name == "PLTE") {
      if (seen_plte) return fail(error, "duplicate PLTE chunk");
      if (idat_state != IdatState::kNone) return fail(error, "PLTE chunk after image data");
      if (length == 0 || length % 3 != 0 || length > 3 * 256)
        return fail(error, "PLTE chunk has invalid length");
      for (uint32_t i = 0; i < length / 3; ++i)
        result.palette[i] = Rgb8{data[3 * i], data[3 * i + 1], data[3 * i + 2]};
      seen_plte = true;
    } else if (name == "IDAT") {
      if (!seen_plte) return fail(error, "image data before PLTE chunk");
      if (idat_state == IdatState::kAfterRun) return fail(error, "IDAT chunks are not consecutive");
      idat.insert(idat.end(), data, data + length);
      idat_state = IdatState::kInRun;
    } else if (name == "IEND") {
      if (length != 0) return fail(error, "IEND chunk has wrong length");
      seen_iend = true;
      break;
    } else if ((type[0] & 0x20) == 0) {
      return fail(error, "unsupported critical chunk " + name);
    }
  }
  if (!seen_iend) return fail(error, "truncated file (no IEND chunk)");
  if (pos != bytes.size()) return fail(error, "unexpected data after IEND chunk");
  if (idat_state == IdatState::kNone) return fail(error, "no image data");

  const auto width = static_cast<size_t>(result.width);
  const auto height = static_cast<size_t>(result.height);
  const size_t stride = width + 1;
  std::vector<uint8_t> raw(stride * height);
  Inflater inflater;
  if (!inflater.run(idat, raw, error)) return false;

  result.pixels.resize(width * height);
  // Rows must be undone from top to bottom and pixels from left to right, because the predictors
  // use restored values, not filtered ones. Neighbours outside the picture count as 0. A pixel is
  // one byte, so the left neighbour is simply x - 1.
  for (size_t y = 0; y < height; ++y) {
    const uint8_t filter = raw[y * stride];
    const uint8_t* src = raw.data() + y * stride + 1;
    uint8_t* cur = result.pixels.data() + y * width;
    const uint8_t* prev = y > 0 ? cur - width : nullptr;
    if (filter > 4) return fail(error, "unknown filter type " + std::to_string(filter));
    for (size_t x = 0; x < width; ++x) {
      const int a = x > 0 ? cur[x - 1] : 0;
      const int b = prev != nullptr ? prev[x] : 0;
      const int c = (prev != nullptr && x > 0) ? prev[x - 1] : 0;
      int predictor = 0;
      switch (filter) {
        case 1:
          predictor = a;
          break;
        case 2:
          predictor = b;
          break;
        case 3:
          // Summed as int, so 255 and 254 average to 254 without losing the carry.
          predictor = (a + b) / 2;
          break;
        case 4:
          predictor = paeth(a, b, c);
          break;
        // Filter 0 stores the bytes unchanged; values above 4 were refused before the loop.
        default:
          break;
      }
      // Filter arithmetic is modulo 256: a stored 200 with a predictor of 100 gives 300, kept as
      // 44.
      cur[x] = static_cast<uint8_t>(src[x] + predictor);
    }
  }

  *image = std::move(result);
  return true;
}

// Reads the whole file before decoding. The decoder reports into a local string so that the path
// can be put in front of its reason, even when the caller passed no error pointer.
bool read_indexed(const std::string& path, IndexedImage* image, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return fail(error, path + ": " + std::strerror(errno));
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + n);
  const bool read_failed = std::ferror(f) != 0;
  // Saved before fclose can replace it.
  const int read_errno = errno;
  std::fclose(f);
  if (read_failed) return fail(error, path + ": " + std::strerror(read_errno));

  std::string reason;
  if (!decode_indexed(bytes, image, &reason)) return fail(error, path + ": " + reason);
  return true;
}

}  // namespace png
