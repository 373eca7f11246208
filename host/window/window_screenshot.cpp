/*
 * Saves a picture as a numbered PNG in the current directory and reports the outcome on standard
 * error.
 */
#include "host/window/window_screenshot.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/pictures/numbered_png.h"
#include "host/pictures/picture_png.h"

namespace host::window {

void save_screenshot(const char* program, const vpc::Picture& picture) {
  // With an error code current_path reports failure instead of throwing; "." then still names the
  // same directory.
  std::error_code unknown;
  const std::filesystem::path current = std::filesystem::current_path(unknown);
  const std::string directory = unknown ? std::string(".") : current.string();
  std::string error;
  const std::string path =
      png::save_numbered_png(directory, program, png::to_indexed_image(picture), &error);
  // An empty path is the sign of failure, and error is printed only then.
  if (path.empty())
    std::fprintf(stderr, "%s: no screenshot: %s\n", program, error.c_str());
  else
    std::fprintf(stderr, "%s: screenshot %s\n", program, path.c_str());
}

}  // namespace host::window
