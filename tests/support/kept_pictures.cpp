/*
 * Saves test pictures as PNG files in one fixed directory and returns a sentence saying where, or
 * why not. A failure is only reported in that text, not thrown by the checks here.
 */
#include "tests/support/kept_pictures.h"

#include <fstream>

#include "host/pictures/picture_png.h"

std::filesystem::path kept_pictures_directory() {
  return VORKELAN_KEPT_PICTURES;
}

std::string keep_png(const std::string& file_name, const std::vector<uint8_t>& bytes) {
  // An error here is not examined: without the directory the stream fails to open and the check
  // below reports it.
  std::error_code ec;
  std::filesystem::create_directories(kept_pictures_directory(), ec);
  const std::filesystem::path path = kept_pictures_directory() / file_name;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes, so a late write error shows in the stream's state before it is tested.
  out.close();
  if (!out) return "not kept: " + path.string() + " could not be written";
  return "kept in " + path.string();
}

std::string keep_picture(const std::string& file_name, const host::png::IndexedImage& image) {
  const std::vector<uint8_t> bytes = host::png::encode_indexed(image);
  if (bytes.empty()) return "not kept: the picture could not be encoded";
  return keep_png(file_name, bytes);
}

std::string keep_picture(const std::string& file_name, const vpc::Picture& picture) {
  return keep_picture(file_name, host::png::to_indexed_image(picture));
}
