/*
 * Turns the bytes of a PNG into a DecodedPng by taking libspng through the file in order: header,
 * palette, transparency, pixels, then whatever follows the image data. The first step that fails
 * ends the decode, and its name with libspng's message becomes the error text. A file without a
 * palette or a tRNS chunk still decodes. read_file_bytes loads a file into the form that
 * decode_png takes.
 */
#include "tests/support/png_reader.h"

#include <spng.h>

#include <fstream>
#include <iterator>
#include <memory>

std::optional<DecodedPng> decode_png(const std::vector<uint8_t>& bytes, std::string* error) {
  const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), spng_ctx_free);
  auto failed = [&](const char* step, int code) {
    *error = std::string(step) + ": " + spng_strerror(code);
    return std::nullopt;
  };
  if (!ctx) {
    *error = "no libspng context";
    return std::nullopt;
  }
  // The context reads from `bytes` itself, which must stay unchanged until the decode ends.
  if (const int e = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()); e != 0)
    return failed("buffer", e);
  spng_ihdr ihdr{};
  if (const int e = spng_get_ihdr(ctx.get(), &ihdr); e != 0) return failed("IHDR", e);
  DecodedPng png;
  png.width = static_cast<int>(ihdr.width);
  png.height = static_cast<int>(ihdr.height);
  png.bit_depth = ihdr.bit_depth;
  png.colour_type = ihdr.color_type;
  png.interlaced = ihdr.interlace_method != 0;
  spng_plte plte{};
  // SPNG_ECHUNKAVAIL means the file has no PLTE, as greyscale images do; palette_entries then
  // stays 0.
  if (const int e = spng_get_plte(ctx.get(), &plte); e == 0) {
    png.palette_entries = plte.n_entries;
    for (uint32_t i = 0; i < plte.n_entries && i < 256; ++i)
      png.palette[i] = {plte.entries[i].red, plte.entries[i].green, plte.entries[i].blue};
  } else if (e != SPNG_ECHUNKAVAIL) {
    return failed("PLTE", e);
  }
  spng_trns trns{};
  png.has_transparency = spng_get_trns(ctx.get(), &trns) == 0;
  // SPNG_FMT_PNG keeps the file's own sample format: one index a pixel for 8-bit palette.
  size_t size = 0;
  if (const int e = spng_decoded_image_size(ctx.get(), SPNG_FMT_PNG, &size); e != 0)
    return failed("image size", e);
  png.pixels.resize(size);
  if (const int e = spng_decode_image(ctx.get(), png.pixels.data(), size, SPNG_FMT_PNG, 0); e != 0)
    return failed("image data", e);
  // Reads on past the image data, so that a file damaged after its last pixel fails too.
  if (const int e = spng_decode_chunks(ctx.get()); e != 0) return failed("chunks after", e);
  return png;
}

std::vector<uint8_t> read_file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
