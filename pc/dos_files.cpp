#include "pc/dos_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vpc {

DosResult dos_failure_from_errno(int error) {
  switch (error) {
    case EROFS:
      return DosResult{false, 0, kDeviceWriteProtected, true};
    case EIO:
      return DosResult{false, 0, kDeviceWriteFault, true};
    case EMFILE:
    case ENFILE:
      return DosResult{false, 0, kErrorTooManyOpenFiles, false};
    case EBADF:
      return DosResult{false, 0, kErrorInvalidHandle, false};
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return DosResult{false, 0, kErrorPathNotFound, false};
    default:
      return DosResult{false, 0, kErrorAccessDenied, false};
  }
}

DosFiles::DosFiles(std::filesystem::path current_directory, OutputSink& standard_output)
    : directory_(std::move(current_directory)), standard_output_(standard_output) {
  host_fd_.fill(-1);
}

DosFiles::~DosFiles() {
  for (int fd : host_fd_)
    if (fd >= 0) ::close(fd);
}

size_t DosFiles::open_files() const {
  size_t n = 0;
  for (int fd : host_fd_) n += fd >= 0 ? 1 : 0;
  return n;
}

DosResult DosFiles::create(std::string_view name) {
  if (name.empty() || name.find_first_of("/\\:") != std::string_view::npos || name == "." ||
      name == "..")
    return DosResult{false, 0, kErrorPathNotFound, false};
  uint16_t handle = 5;
  while (handle < kHandleCount && host_fd_[handle] >= 0) ++handle;
  if (handle == kHandleCount) return DosResult{false, 0, kErrorTooManyOpenFiles, false};

  const std::filesystem::path path = directory_ / std::string(name);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return dos_failure_from_errno(errno);
  host_fd_[handle] = fd;
  return DosResult{true, handle, 0, false};
}

DosResult DosFiles::write(uint16_t handle, std::span<const uint8_t> bytes) {
  if (handle == kStandardOutput) {
    int error = 0;
    const size_t taken = standard_output_.write(bytes, &error);
    if (error != 0 && error != ENOSPC && taken == 0) return dos_failure_from_errno(error);
    return DosResult{true, static_cast<uint16_t>(taken), 0, false};
  }
  if (handle >= kHandleCount || host_fd_[handle] < 0)
    return DosResult{false, 0, kErrorInvalidHandle, false};
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(host_fd_[handle], bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A full disk (or a used-up quota) takes fewer bytes; DOS reports no error for that.
    if (n < 0 && (errno == ENOSPC || errno == EDQUOT)) break;
    if (n < 0) return dos_failure_from_errno(errno);
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return DosResult{true, static_cast<uint16_t>(done), 0, false};
}

DosResult DosFiles::close(uint16_t handle) {
  if (handle >= kHandleCount || host_fd_[handle] < 0)
    return DosResult{false, 0, kErrorInvalidHandle, false};
  const int fd = host_fd_[handle];
  host_fd_[handle] = -1;
  if (::close(fd) != 0) return dos_failure_from_errno(errno);
  return DosResult{true, 0, 0, false};
}

}  // namespace vpc
