// For the page's tests: a picture they give, put on the canvas through the same fit as the
// machine's, so that its lines can be measured on the screen; or fitted in blocks and one
// at a time, to find where the two differ.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/shared/picture_scaler.h"
#include "host/web/page_screen.h"

namespace {

vpc::Picture given;

// The palette the caller put after the indices, taken into the picture.
const vpc::Picture& filled_in() {
  const size_t count = static_cast<size_t>(given.width) * static_cast<size_t>(given.height);
  if (given.indices.size() == count) return given;
  for (size_t i = 0; i < given.palette.size(); ++i)
    given.palette[i] = {given.indices[count + 3 * i], given.indices[count + 3 * i + 1],
                        given.indices[count + 3 * i + 2]};
  given.indices.resize(count);
  return given;
}

std::vector<uint32_t> fitted(int width, int height, host::RowWidener::Stores stores,
                             host::PictureScaler::Blends blends) {
  std::vector<uint32_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
  host::PictureScaler(stores, host::PictureScaler::Pixels::rgba8888, blends)
      .draw(filled_in(), width, height, out.data(), width);
  return out;
}

}  // namespace

extern "C" {

// Room for a picture of width x height indices, followed by its palette, 256 entries of
// red, green and blue from 0 to 63, which the caller fills.
EMSCRIPTEN_KEEPALIVE uint8_t* vorkelan_given_picture(int width, int height) {
  given.width = width;
  given.height = height;
  given.indices.assign(static_cast<size_t>(width) * static_cast<size_t>(height) + 3 * 256, 0);
  return given.indices.data();
}

// Shows the picture filled in, fitted to the area of width x height device pixels.
EMSCRIPTEN_KEEPALIVE void vorkelan_show_given_picture(int width, int height) {
  host::web::PageScreen screen;
  screen.resize(width, height);
  screen.show(filled_in());
}

// The first byte of the picture filled in, fitted to width x height pixels as the page
// fits it (blends in blocks, rows widened as the page widens them), that differs from the
// same fitted a pixel at a time (blends one at a time, rows widened plainly): -1 for none,
// -2 where the page blends one at a time anyway.
EMSCRIPTEN_KEEPALIVE int vorkelan_given_picture_blocks_differ(int width, int height) {
  using Blends = host::PictureScaler::Blends;
  using Stores = host::RowWidener::Stores;
  if (host::PictureScaler::blends_at_start() != Blends::in_blocks) return -2;
  const std::vector<uint32_t> one = fitted(width, height, Stores::plain, Blends::one_at_a_time);
  const std::vector<uint32_t> blocks =
      fitted(width, height, host::RowWidener::chosen_at_start(), Blends::in_blocks);
  const auto* a = reinterpret_cast<const uint8_t*>(one.data());
  const auto* b = reinterpret_cast<const uint8_t*>(blocks.data());
  for (size_t i = 0; i < one.size() * sizeof(uint32_t); ++i)
    if (a[i] != b[i]) return static_cast<int>(i);
  return -1;
}
}
