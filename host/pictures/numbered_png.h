#pragma once
// Screenshots that never overwrite one another: STEM-0001.png, STEM-0002.png, ... in a
// directory, each time the first number not yet taken.
#include <string>
#include <string_view>

#include "host/pictures/png.h"

namespace host::png {

// Writes the image as a new file DIRECTORY/STEM-NNNN.png (more digits past 9999), created
// exclusively, so that neither an existing file nor a symlink at the name is written
// through. Returns the path written, or "" with *error set ("<path>: <reason>").
std::string save_numbered_png(const std::string& directory, std::string_view stem,
                              const png::IndexedImage& image, std::string* error);

}  // namespace host::png
