#pragma once
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>

namespace vpc {

// The host's file calls that DOS's files are made of. Each returns what the call gives on
// success (a descriptor, a count, 0) and -errno on failure, so that a test can stand in a
// double that fails any of them with any error.
class HostFileSystem {
 public:
  virtual ~HostFileSystem() = default;
  // A file made here and now, for writing; -EEXIST where the name is taken, by a symlink
  // too, which is not followed.
  virtual int create_new(const std::filesystem::path& path) = 0;
  // The file already at `path`, for writing, without truncating it and without waiting
  // (a FIFO nobody reads gives -ENXIO); -ELOOP where the name is a symlink, which is not
  // followed.
  virtual int open_existing(const std::filesystem::path& path) = 0;
  // Whether the descriptor is a regular file, and whether its mode lets anyone write it.
  virtual int inspect(int fd, bool* regular, bool* writable) = 0;
  virtual int truncate(int fd) = 0;  // to length 0
  virtual ssize_t write(int fd, std::span<const uint8_t> bytes) = 0;
  virtual int close(int fd) = 0;
};

// The real calls, through POSIX.
HostFileSystem& posix_file_system();

}  // namespace vpc
