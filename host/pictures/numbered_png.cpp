/*
 * Saves an image under the first free number by trying to create each name in turn. The exclusive
 * open itself decides whether a name is taken, so there is no gap between a check and the
 * creation. Encoding comes first, so an image that cannot be encoded leaves no file behind.
 */
#include "host/pictures/numbered_png.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/shared/output_sinks.h"

namespace host::png {

namespace {

std::string numbered_path(const std::string& directory, std::string_view stem, unsigned n) {
  char number[16];
  // Number 7 gives "-0007.png". The longest 32-bit number has ten digits and fills the 16 bytes
  // exactly, NUL included.
  std::snprintf(number, sizeof number, "-%04u.png", n);
  return directory + "/" + std::string(stem) + number;
}

}  // namespace

std::string save_numbered_png(const std::string& directory, std::string_view stem,
                              const png::IndexedImage& image, std::string* error) {
  const std::vector<uint8_t> bytes = png::encode_indexed(image);
  if (bytes.empty()) {
    *error = "the picture is empty";
    return {};
  }
  // A bound only so that a directory that refuses every name cannot loop for ever.
  constexpr unsigned kLastNumber = 999999;
  for (unsigned n = 1; n <= kLastNumber; ++n) {
    const std::string path = numbered_path(directory, stem, n);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      *error = path + ": " + std::strerror(errno);
      return {};
    }
    int write_errno = 0;
    const bool written = FdSink(fd).write(bytes, &write_errno) == bytes.size();
    // Closed even after a failed write, so the descriptor does not leak. The result counts because
    // some file systems report a write error only here.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
      *error = path + ": " + std::strerror(!written ? write_errno : errno);
      ::unlink(path.c_str());
      return {};
    }
    return path;
  }
  *error = numbered_path(directory, stem, kLastNumber) + ": every number is taken";
  return {};
}

}  // namespace host::png
