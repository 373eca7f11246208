/*
 * Reads a whole script file into memory under a size limit. The file is opened first and then
 * examined through its descriptor, so the type and size checked belong to the very file that is
 * read. Every failure returns nothing and leaves a reason in the caller's error.
 */
#include "host/headless/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host::headless {

namespace {

// Owns a descriptor and closes it on every way out of the scope. Copying is deleted because two
// owners would close the same number twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    // A negative value is a failed open, with nothing to close.
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<std::string> read_script_file(const std::string& path, std::string* error) {
  // Without O_NONBLOCK, opening a pipe with no writer would wait for one.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    *error = std::strerror(errno);
    return std::nullopt;
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    *error = std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) {
    *error = S_ISDIR(status.st_mode) ? "a directory, not a script file" : "not a regular file";
    return std::nullopt;
  }
  const std::string too_large =
      "larger than the " + std::to_string(kMaxScriptBytes) + " bytes a script may have";
  if (static_cast<unsigned long long>(status.st_size) > kMaxScriptBytes) {
    *error = too_large;
    return std::nullopt;
  }
  // One byte more than allowed, to see a file that grew since fstat.
  std::string text(kMaxScriptBytes + 1, '\0');
  size_t length = 0;
  while (length < text.size()) {
    const ssize_t n = ::read(file.get(), text.data() + length, text.size() - length);
    // A signal interrupted the read before it delivered anything, so it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    length += static_cast<size_t>(n);
  }
  // The buffer has room for 1048577 bytes, so a length above 1048576 means that the extra byte was
  // filled and the file is over the limit.
  if (length > kMaxScriptBytes) {
    *error = too_large;
    return std::nullopt;
  }
  text.resize(length);
  return text;
}

}  // namespace host::headless
