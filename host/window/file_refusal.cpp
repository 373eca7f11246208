/*
 * Keeps the last failed create as one line of text, which note() writes to standard error and
 * show() puts in a message box; unseen() tells whether the box is needed.
 */
#include "host/window/file_refusal.h"

#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace host::window {

void FileRefusal::note(const std::filesystem::path& path, int error) {
  // With an error code absolute() reports failure instead of throwing, and the path is then named
  // as it was given.
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  if (ec) full = path;
  // DOS refuses a FIFO, a device or a socket at the name; the host calls that ENXIO.
  const std::string reason = error == ENXIO
                                 ? "it is not a regular file (a FIFO, a device or a socket)"
                                 : std::strerror(error);
  // The path is tidied as text alone, without a look at the disk: /a/./b/../c.txt reads /a/c.txt.
  text_ = "cannot create " + full.lexically_normal().string() + ": " + reason;
  std::fprintf(stderr, "%s: %s\n", title_, text_.c_str());
}

bool FileRefusal::unseen() const {
  return !text_.empty() && ::isatty(STDERR_FILENO) != 1;
}

void FileRefusal::show() const {
  const std::string box_title = std::string("vorkelan ") + title_ + ": file not saved";
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, box_title.c_str(), text_.c_str(), nullptr) !=
      0)
    std::fprintf(stderr, "%s: cannot show a message box: %s\n", title_, SDL_GetError());
}

}  // namespace host::window
