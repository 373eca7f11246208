#pragma once
#include <cstdint>

namespace vpc {

// The outcome of a DOS function, as the carry flag and AX report it.
struct DosResult {
  bool ok = true;
  uint16_t value = 0;         // on success: the handle, or the count of bytes written
  uint16_t error = 0;         // on failure: the DOS error code, or the device error code
  bool device_error = false;  // a critical error (INT 24h) answered with "fail"
  // A close that found the disk full: the bytes written did not all fit after all, which
  // the program reports as it reports a short write.
  bool disk_full = false;
};

inline constexpr uint16_t kErrorPathNotFound = 3;
inline constexpr uint16_t kErrorTooManyOpenFiles = 4;
inline constexpr uint16_t kErrorAccessDenied = 5;
inline constexpr uint16_t kErrorInvalidHandle = 6;
inline constexpr uint16_t kDeviceWriteProtected = 0x00;
inline constexpr uint16_t kDeviceWriteFault = 0x0A;

}  // namespace vpc
