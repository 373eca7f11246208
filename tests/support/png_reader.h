#pragma once
// PNG files read back with libspng, a reader independent of the runner's own encoder.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/pictures/png.h"

// A decoded PNG as the file holds it: its header, its palette (entries past the PLTE's
// count stay black) and, for an 8-bit palette image, one index per pixel, row-major.
struct DecodedPng {
  int width = 0;
  int height = 0;
  int bit_depth = 0;
  int colour_type = 0;
  bool interlaced = false;
  size_t palette_entries = 0;
  std::array<host::png::Rgb8, 256> palette{};
  bool has_transparency = false;  // a tRNS chunk
  std::vector<uint8_t> pixels;
};

// Decodes a whole PNG file, through to its IEND. On failure, the reason goes to `error`.
std::optional<DecodedPng> decode_png(const std::vector<uint8_t>& bytes, std::string* error);

// The bytes of a file; empty when it cannot be read.
std::vector<uint8_t> read_file_bytes(const std::filesystem::path& path);
