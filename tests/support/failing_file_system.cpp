/*
 * Passes file calls on to the real file system but makes one chosen kind fail, and separately
 * provides a real tmpfs with no room left. Failures are returned as negative error numbers.
 * Descriptors are counted when a real open succeeds and when a real close does.
 */
#include "tests/support/failing_file_system.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

int FailingFileSystem::create_new(const std::filesystem::path& path) {
  return call_ == Call::kCreateNew ? -error_ : opened(real_.create_new(path));
}

int FailingFileSystem::open_existing(const std::filesystem::path& path) {
  return call_ == Call::kOpenExisting ? -error_ : opened(real_.open_existing(path));
}

int FailingFileSystem::inspect(int fd, bool* regular, bool* writable) {
  return call_ == Call::kInspect ? -error_ : real_.inspect(fd, regular, writable);
}

int FailingFileSystem::truncate(int fd) {
  return call_ == Call::kTruncate ? -error_ : real_.truncate(fd);
}

ssize_t FailingFileSystem::write(int fd, std::span<const uint8_t> bytes) {
  if (call_ != Call::kWrite) return real_.write(fd, bytes);
  if (bytes_left_ == 0) return -error_;
  // With 10 bytes left, two writes of 8 take 8 and then 2, a short count; the next one gets the
  // error.
  const ssize_t n = real_.write(fd, bytes.first(std::min(bytes.size(), bytes_left_)));
  if (n > 0) bytes_left_ -= static_cast<size_t>(n);
  return n;
}

int FailingFileSystem::close(int fd) {
  const int outcome = real_.close(fd);
  // Follows the real close, so the count also drops when the caller is about to be told that
  // closing failed.
  if (outcome == 0) --open_;
  return call_ == Call::kClose ? -error_ : outcome;
}

FullFileSystem::FullFileSystem() {
  if (::mount("tmpfs", path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
              "size=16k,mode=0755") != 0) {
    why_not_ = std::string("mounting a small tmpfs is not allowed here (") + std::strerror(errno) +
               "); run the tests as root to include a real full disk";
    return;
  }
  mounted_ = true;
  const int filler = ::open((path() / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (filler < 0) throw std::runtime_error("cannot fill the small tmpfs");
  const std::vector<uint8_t> block(4096, 0xF6);
  // Runs until a write takes nothing or fails; a short write just goes round again.
  while (::write(filler, block.data(), block.size()) > 0) {
  }
  ::close(filler);
}

// The directory itself goes after this, with its TempDir.
FullFileSystem::~FullFileSystem() {
  // A detaching unmount works even while a file in it is still open, where a plain one would
  // report it busy.
  if (mounted_) ::umount2(path().c_str(), MNT_DETACH);
}
