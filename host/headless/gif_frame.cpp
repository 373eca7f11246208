/*
 * Computes the smallest update that takes a viewer from the colours it shows to a new picture.
 * Three passes over the pixels share one test of change, which compares colours and not indices,
 * so a pixel whose index moves to another entry of the same colour counts as unchanged. The first
 * pass finds the rectangle, the second which indices its changing pixels need, and the third
 * writes the pixels. The second has to finish before the third, because the transparent index must
 * be one that no changing pixel uses.
 */
#include "host/headless/gif_frame.h"

#include <algorithm>
#include <cstddef>

namespace host::headless {

GifFrameImage gif_frame_image(const ShownColours& shown, const std::vector<uint8_t>& indices,
                              const std::array<uint32_t, 256>& palette, int width, int height) {
  const auto at = [width](int x, int y) {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  };
  // The empty test comes first, so an empty `shown` is never indexed.
  const auto changes = [&](size_t i) { return shown.empty() || palette[indices[i]] != shown[i]; };
  std::array<uint8_t, 256> first_of_colour{};
  for (size_t i = 0; i < palette.size(); ++i) {
    // The search ends at i at the latest, where the entry equals itself. If entries 3 and 7 hold
    // the same colour, both map to 3, which leaves 7 free to be the transparent index.
    size_t first = 0;
    while (palette[first] != palette[i]) ++first;
    first_of_colour[i] = static_cast<uint8_t>(first);
  }

  GifFrameImage frame;
  int right = -1, bottom = -1;
  frame.left = width;
  frame.top = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (changes(at(x, y))) {
        frame.left = std::min(frame.left, x);
        frame.top = std::min(frame.top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
  if (right < 0) {
    // Nothing changes; a frame still carries its delay, so it writes one pixel as it is.
    frame.left = frame.top = right = bottom = 0;
  }
  // Both edges are inclusive: columns 10 to 12 make a width of 3.
  frame.width = right - frame.left + 1;
  frame.height = bottom - frame.top + 1;

  std::array<bool, 256> used{};
  bool all_change = true;
  for (int y = frame.top; y <= bottom; ++y)
    for (int x = frame.left; x <= right; ++x) {
      if (changes(at(x, y)))
        used[first_of_colour[indices[at(x, y)]]] = true;
      else
        all_change = false;
    }
  if (!all_change) {
    const auto free = std::find(used.begin(), used.end(), false);
    if (free != used.end()) frame.transparent = static_cast<int>(free - used.begin());
  }

  frame.pixels.reserve(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
  for (int y = frame.top; y <= bottom; ++y)
    for (int x = frame.left; x <= right; ++x) {
      const size_t i = at(x, y);
      frame.pixels.push_back(frame.transparent >= 0 && !changes(i)
                                 ? static_cast<uint8_t>(frame.transparent)
                                 : first_of_colour[indices[i]]);
    }
  return frame;
}

}  // namespace host::headless
