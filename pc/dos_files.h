#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>

namespace vpc {

// The outcome of a DOS function, as the carry flag and AX report it.
struct DosResult {
  bool ok = true;
  uint16_t value = 0;         // on success: the handle, or the count of bytes written
  uint16_t error = 0;         // on failure: the DOS error code, or the device error code
  bool device_error = false;  // a critical error (INT 24h) answered with "fail"
};

inline constexpr uint16_t kErrorPathNotFound = 3;
inline constexpr uint16_t kErrorTooManyOpenFiles = 4;
inline constexpr uint16_t kErrorAccessDenied = 5;
inline constexpr uint16_t kErrorInvalidHandle = 6;
inline constexpr uint16_t kDeviceWriteProtected = 0x00;
inline constexpr uint16_t kDeviceWriteFault = 0x0A;

// Where standard output goes: the host's console, or a test's buffer.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // Takes up to bytes.size() bytes; returns how many it took, or sets *error to an errno
  // value and returns what it took before the failure.
  virtual size_t write(std::span<const uint8_t> bytes, int* error) = 0;
};

// DOS's file handles: 0..4 are the standard devices, files get 5 and up, twenty in all.
// Names are plain file names in the process's current directory, which is a directory of
// the host; a name with a drive or directory part is refused with "path not found".
class DosFiles {
 public:
  static constexpr uint16_t kStandardOutput = 1;
  static constexpr uint16_t kHandleCount = 20;

  DosFiles(std::filesystem::path current_directory, OutputSink& standard_output);
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  DosResult create(std::string_view name);  // function 3Ch, truncating an existing file
  DosResult write(uint16_t handle, std::span<const uint8_t> bytes);  // function 40h
  DosResult close(uint16_t handle);                                  // function 3Eh
  size_t open_files() const;

 private:
  std::filesystem::path directory_;
  OutputSink& standard_output_;
  std::array<int, kHandleCount> host_fd_;  // -1 where the handle is free
};

// The DOS error for a host errno value.
DosResult dos_failure_from_errno(int error);

}  // namespace vpc
