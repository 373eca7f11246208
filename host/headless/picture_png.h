#pragma once
// The VGA's picture as a PNG image: the shots and frames of the headless runner.
#include "host/headless/png.h"
#include "pc/vga.h"

// The picture as an 8-bit indexed image with the DAC palette widened to 8 bits.
png::IndexedImage to_indexed_image(const vpc::Picture& picture);
