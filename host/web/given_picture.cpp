// For the page's tests: a picture they give, put on the canvas through the same fit as the
// machine's, so that its lines can be measured on the screen.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>

#include "host/web/page_screen.h"

namespace {

vpc::Picture given;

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
  const size_t count = static_cast<size_t>(given.width) * static_cast<size_t>(given.height);
  for (size_t i = 0; i < given.palette.size(); ++i)
    given.palette[i] = {given.indices[count + 3 * i], given.indices[count + 3 * i + 1],
                        given.indices[count + 3 * i + 2]};
  given.indices.resize(count);
  host::web::PageScreen screen;
  screen.resize(width, height);
  screen.show(given);
}
}
