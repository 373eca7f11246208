/*
 * Copies a VGA picture into an indexed image, with size and pixel indices unchanged and all 256
 * palette entries widened component by component.
 */
#include "host/pictures/picture_png.h"

#include "host/shared/picture.h"

namespace host::png {

png::IndexedImage to_indexed_image(const vpc::Picture& picture) {
  png::IndexedImage image;
  image.width = picture.width;
  image.height = picture.height;
  image.pixels = picture.indices;
  for (size_t i = 0; i < 256; ++i) {
    const vpc::Rgb6 c = picture.palette[i];
    image.palette[i] = png::Rgb8{widen_component(c.r), widen_component(c.g), widen_component(c.b)};
  }
  return image;
}

}  // namespace host::png
