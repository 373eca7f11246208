#pragma once
// Minimal PNG support for 8-bit palette images: enough to write VGA screenshots.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace host::png {

struct Rgb8 {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

// An 8-bit palette image: width*height palette indices, row-major, and a 256-entry palette.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  std::array<Rgb8, 256> palette{};
};

// Encodes as an 8-bit indexed PNG: colour type 3, bit depth 8, non-interlaced, a PLTE chunk
// holding all 256 entries, no tRNS. Every row uses filter type 0 (none) and the image data is
// compressed with zlib at level 9, so the same image always gives the same bytes (for a given
// zlib build).
//
// Precondition: width > 0, height > 0 and pixels.size() == width * height. An image that
// breaks it is not encoded: the result is an empty vector, which is never a valid PNG.
std::vector<uint8_t> encode_indexed(const IndexedImage& image);

// Writes encode_indexed(image) to path, as a regular file only (see open_output_file). On
// failure returns false and, if error is non-null, sets *error to "<path>: <reason>". A
// partly written file is removed.
bool write_indexed(const std::string& path, const IndexedImage& image, std::string* error);

}  // namespace host::png
