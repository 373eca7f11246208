/*
 * Decodes a whole GIF with giflib and replays its frames on one screen, keeping a copy of that
 * screen after each frame. Colours become 0xRRGGBB values on the way. Everything returned is
 * copied out of giflib's memory, so the file is closed before returning; on failure the caller
 * gets giflib's reason and no result.
 */
#include "tests/support/gif_reader.h"

#include <gif_lib.h>

#include <cstring>

namespace {

std::vector<uint32_t> colours_of(const ColorMapObject* map) {
  std::vector<uint32_t> colours;
  if (map == nullptr) return colours;
  for (int i = 0; i < map->ColorCount; ++i) {
    const GifColorType c = map->Colors[i];
    colours.push_back(uint32_t{c.Red} << 16 | uint32_t{c.Green} << 8 | c.Blue);
  }
  return colours;
}

}  // namespace

std::optional<DecodedGif> decode_gif(const std::filesystem::path& path, std::string* error) {
  int code = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
  if (gif == nullptr) {
    *error = GifErrorString(code);
    return std::nullopt;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    *error = GifErrorString(gif->Error);
    DGifCloseFile(gif, &code);
    return std::nullopt;
  }
  DecodedGif decoded;
  decoded.width = gif->SWidth;
  decoded.height = gif->SHeight;
  decoded.global_colour_table = gif->SColorMap != nullptr;
  const std::vector<uint32_t> global = colours_of(gif->SColorMap);
  // Starts black and carries over between frames, so pixels a frame skips show what earlier frames
  // drew.
  std::vector<uint32_t> screen(size_t(gif->SWidth) * size_t(gif->SHeight), 0);
  for (int f = 0; f < gif->ImageCount; ++f) {
    const SavedImage& image = gif->SavedImages[f];
    // The loop count sits in the block after the NETSCAPE2.0 one, hence the bound of e + 1.
    for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
        const ExtensionBlock& data = image.ExtensionBlocks[e + 1];
        // The count is little-endian: bytes 1, 5, 0 give 5, and 1, 0, 1 give 256.
        if (data.ByteCount == 3 && data.Bytes[0] == 1)
          decoded.loop_count = data.Bytes[1] | data.Bytes[2] << 8;
      }
    }
    DecodedGifFrame frame;
    GraphicsControlBlock control{};
    // Without a graphics control block the frame keeps its defaults; a transparent index of -1
    // then matches no pixel.
    if (DGifSavedExtensionToGCB(gif, f, &control) == GIF_OK) {
      frame.delay = control.DelayTime;
      frame.transparent = control.TransparentColor;
      frame.disposal = control.DisposalMode;
    }
    frame.left = image.ImageDesc.Left;
    frame.top = image.ImageDesc.Top;
    frame.width = image.ImageDesc.Width;
    frame.height = image.ImageDesc.Height;
    frame.colour_table = colours_of(image.ImageDesc.ColorMap);
    const std::vector<uint32_t>& table = frame.colour_table.empty() ? global : frame.colour_table;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        const int index = image.RasterBits[size_t(y) * size_t(frame.width) + size_t(x)];
        const int sx = frame.left + x, sy = frame.top + y;
        // Transparent pixels, and those beyond the right or bottom edge, leave the screen as it
        // was.
        if (index == frame.transparent || sx >= decoded.width || sy >= decoded.height) continue;
        // An index outside the table gives 0xFFFFFFFF, which no real colour equals because their
        // top byte is zero.
        screen[size_t(sy) * size_t(decoded.width) + size_t(sx)] =
            size_t(index) < table.size() ? table[size_t(index)] : 0xFFFFFFFFu;
      }
    frame.screen = screen;
    decoded.frames.push_back(std::move(frame));
  }
  DGifCloseFile(gif, &code);
  return decoded;
}
