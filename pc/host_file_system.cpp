#include "pc/host_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vpc {

namespace {

class PosixFileSystem final : public HostFileSystem {
 public:
  int create_new(const std::filesystem::path& path) override {
    return result(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  }
  int open_existing(const std::filesystem::path& path) override {
    // O_NONBLOCK only keeps the open from waiting: a file opened is regular or refused,
    // and writes to a regular file never wait for it.
    return result(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  }
  int inspect(int fd, bool* regular, bool* writable) override {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return -errno;
    *regular = S_ISREG(st.st_mode);
    *writable = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    return 0;
  }
  int truncate(int fd) override { return result(::ftruncate(fd, 0)); }
  ssize_t write(int fd, std::span<const uint8_t> bytes) override {
    for (;;) {
      const ssize_t n = ::write(fd, bytes.data(), bytes.size());
      if (n >= 0) return n;
      if (errno != EINTR) return -errno;
    }
  }
  int close(int fd) override { return result(::close(fd)); }

 private:
  static int result(int value) { return value < 0 ? -errno : value; }
};

}  // namespace

// The object holds no state, so one instance, built on the first call, serves all callers.
HostFileSystem& posix_file_system() {
  static PosixFileSystem posix;
  return posix;
}

}  // namespace vpc
