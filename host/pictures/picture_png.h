#pragma once
// The VGA's picture as a PNG image: the headless runner's shots and frames, the window's
// screenshots.
#include "host/pictures/png.h"
#include "pc/vga.h"

namespace host::png {

// The picture as an 8-bit indexed image with the DAC palette widened to 8 bits.
png::IndexedImage to_indexed_image(const vpc::Picture& picture);

}  // namespace host::png
