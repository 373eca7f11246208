#pragma once
// Stand-ins for the disk behind DOS's files: the host's real calls with one of them made
// to fail, and a small real file system that is full.
#include <cstddef>
#include <filesystem>
#include <string>

#include "pc/host_file_system.h"
#include "tests/support/test_support.h"

// The real calls, except that one kind fails with `error`. A failing write first takes
// what is left up to `bytes_before_failing` in all, as the host's write does at a full
// disk or the file size limit; the close closes the file and then reports the error.
class FailingFileSystem : public vpc::HostFileSystem {
 public:
  enum class Call { kCreateNew, kOpenExisting, kInspect, kTruncate, kWrite, kClose };
  FailingFileSystem(Call call, int error, size_t bytes_before_failing = 0)
      : call_(call), error_(error), bytes_left_(bytes_before_failing) {}

  int create_new(const std::filesystem::path& path) override;
  int open_existing(const std::filesystem::path& path) override;
  int inspect(int fd, bool* regular, bool* writable) override;
  int truncate(int fd) override;
  ssize_t write(int fd, std::span<const uint8_t> bytes) override;
  int close(int fd) override;
  // Host descriptors opened through this and not yet closed.
  int open_descriptors() const { return open_; }

 private:
  int opened(int fd) {
    if (fd >= 0) ++open_;
    return fd;
  }

  vpc::HostFileSystem& real_ = vpc::posix_file_system();
  Call call_;
  int error_;
  size_t bytes_left_;
  int open_ = 0;
};

// A tmpfs of a few pages mounted on a fresh directory and filled up, so that a file made
// there takes no byte; unmounted and removed at scope end. Mounting needs the right to
// mount (root); where it is refused, mounted() is false and why_not() says why.
class FullFileSystem {
 public:
  FullFileSystem();
  ~FullFileSystem();
  FullFileSystem(const FullFileSystem&) = delete;
  FullFileSystem& operator=(const FullFileSystem&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& why_not() const { return why_not_; }
  const std::filesystem::path& path() const { return directory_.path(); }

 private:
  TempDir directory_;
  bool mounted_ = false;
  std::string why_not_;
};
