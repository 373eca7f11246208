/*
 * Opens a path for writing in two ways, an existing file first and then an exclusive create, and
 * retries when the name changes in between. Failures return kRefused with the error text filled
 * in, while kAbsent stays internal and sends open_output_file on to create the file.
 */
#include "host/shared/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/shared/output_sinks.h"

namespace host {

namespace {

constexpr int kRefused = -1;
constexpr int kAbsent = -2;

int refuse(const std::string& path, const char* reason, std::string* error) {
  *error = path + ": " + reason;
  return kRefused;
}

// The regular file already at path, emptied; kAbsent where the name is free.
int open_existing(const std::string& path, std::string* error) {
  // No O_TRUNC here: the file is emptied only once fstat has shown it to be regular. O_NONBLOCK
  // keeps a FIFO without a reader from blocking the open.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    switch (errno) {
      case ENOENT:
        return kAbsent;
      case ELOOP:
        return refuse(path, "is a symbolic link, which is not written through", error);
      case ENXIO:  // a FIFO nobody reads; one somebody reads opens, and is refused below
        return refuse(path, "is not a regular file", error);
      default:
        return refuse(path, std::strerror(errno), error);
    }
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse(path, "is not a regular file", error);
  }
  // Setting the flags to 0 clears O_NONBLOCK, which was needed for the open alone.
  if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, 0) != 0) {
    // Saved first, since close may change errno.
    const int reason = errno;
    ::close(fd);
    return refuse(path, std::strerror(reason), error);
  }
  return fd;
}

}  // namespace

int open_output_file(const std::string& path, std::string* error) {
  // A name that someone else takes between the two opens is looked at again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int existing = open_existing(path, error);
    if (existing != kAbsent) return existing;
    // O_EXCL fails with EEXIST if the name was taken since the first open, and the loop then looks
    // at that file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return refuse(path, std::strerror(errno), error);
  }
  return refuse(path, "keeps changing while it is opened", error);
}

bool write_output_file(const std::string& path, std::span<const uint8_t> bytes,
                       std::string* error) {
  const int fd = open_output_file(path, error);
  if (fd < 0) return false;
  int write_errno = 0;
  const bool written = FdSink(fd).write(bytes, &write_errno) == bytes.size();
  const bool closed = ::close(fd) == 0;
  if (written && closed) return true;
  *error = path + ": " + std::strerror(!written ? write_errno : errno);
  ::unlink(path.c_str());
  return false;
}

}  // namespace host
