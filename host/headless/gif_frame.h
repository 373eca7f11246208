#pragma once
// The part of a picture a GIF frame has to carry, given what the viewer shows already.
#include <array>
#include <cstdint>
#include <vector>

namespace host::headless {

// A frame's image: a rectangle of the screen, its pixels row by row, and the index that
// leaves the pixel below as it is (-1: none).
struct GifFrameImage {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  int transparent = -1;
};

// The screen's colours, packed 0xRRGGBB, row-major.
using ShownColours = std::vector<uint32_t>;

// The frame that turns `shown` into the picture of `indices` under `palette` (both the
// screen's size, width by height): the smallest rectangle around the pixels whose colour
// changes, one pixel where none does. A changing pixel is written as the first palette
// entry of its colour (the palettes hold many colours twice; fewer distinct values compress
// better). The pixels in the rectangle that keep their colour get an index that no changing
// pixel uses, made transparent, so that they compress to runs; where all 256 are used, they
// are written like the others. An empty `shown` writes the whole screen.
GifFrameImage gif_frame_image(const ShownColours& shown, const std::vector<uint8_t>& indices,
                              const std::array<uint32_t, 256>& palette, int width, int height);

}  // namespace host::headless
