#include "pc/dos_files.h"

#include <cerrno>

namespace vpc {

namespace {

// A full disk, a used-up quota or the file size limit: DOS takes fewer bytes than were
// written, which is how a full disk shows there.
bool host_disk_full(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

}  // namespace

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
    case ELOOP:  // a symlink at the name, which is not followed
    default:
      return DosResult{false, 0, kErrorAccessDenied, false};
  }
}

DosFiles::DosFiles(std::filesystem::path current_directory, OutputSink& standard_output,
                   HostFileSystem& host)
    : directory_(std::move(current_directory)), standard_output_(standard_output), host_(host) {
  host_fd_.fill(-1);
}

DosFiles::~DosFiles() {
  for (int fd : host_fd_)
    if (fd >= 0) host_.close(fd);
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
  int fd = host_.create_new(path);
  if (fd == -EEXIST) fd = open_for_create(path);
  if (fd < 0) {
    if (report_refusal_) report_refusal_(path, -fd);
    return dos_failure_from_errno(-fd);
  }
  host_fd_[handle] = fd;
  return DosResult{true, handle, 0, false};
}

// Function 3Ch over a name that is taken: a regular file is cut to length 0 unless it is
// read-only. Anything else there (a FIFO, a device, a socket) is refused as access denied,
// as a symlink is: a FIFO would hold the program in its first write, or in the open.
int DosFiles::open_for_create(const std::filesystem::path& path) {
  const int fd = host_.open_existing(path);
  if (fd < 0) return fd;
  bool regular = false;
  bool writable = false;
  int outcome = host_.inspect(fd, &regular, &writable);
  // ENXIO, as the open of a FIFO nobody reads gives: the host's word for "not a file".
  if (outcome == 0 && !regular) outcome = -ENXIO;
  if (outcome == 0 && !writable) outcome = -EACCES;
  if (outcome == 0) outcome = host_.truncate(fd);
  if (outcome == 0) return fd;
  host_.close(fd);
  return outcome;
}

DosResult DosFiles::write(uint16_t handle, std::span<const uint8_t> bytes) {
  if (handle == kStandardOutput) {
    int error = 0;
    const size_t taken = standard_output_.write(bytes, &error);
    if (error != 0 && !host_disk_full(error) && taken == 0) return dos_failure_from_errno(error);
    return DosResult{true, static_cast<uint16_t>(taken), 0, false};
  }
  if (handle >= kHandleCount || host_fd_[handle] < 0)
    return DosResult{false, 0, kErrorInvalidHandle, false};
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = host_.write(host_fd_[handle], bytes.subspan(done));
    // A full disk (a used-up quota, the file size limit) takes fewer bytes; DOS reports
    // no error for that, the program sees the short count.
    if (n < 0 && host_disk_full(static_cast<int>(-n))) break;
    if (n < 0) return dos_failure_from_errno(static_cast<int>(-n));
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
  const int outcome = host_.close(fd);
  // The host may find out only now that the bytes did not fit (a network file system,
  // a quota): what DOS would have shown as a short write.
  if (outcome < 0 && host_disk_full(-outcome)) return DosResult{false, 0, 0, false, true};
  if (outcome < 0) return dos_failure_from_errno(-outcome);
  return DosResult{true, 0, 0, false};
}

}  // namespace vpc
