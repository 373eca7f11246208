#pragma once
// Where a test keeps a picture that is not what it expected: in the test build's own
// directory, never among the sources.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/pictures/png.h"
#include "pc/vga.h"

std::filesystem::path kept_pictures_directory();

// Writes the picture there as FILE_NAME and says where, or why it could not.
std::string keep_picture(const std::string& file_name, const host::png::IndexedImage& image);
std::string keep_picture(const std::string& file_name, const vpc::Picture& picture);
std::string keep_png(const std::string& file_name, const std::vector<uint8_t>& bytes);
