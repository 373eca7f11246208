/*
 * Builds each line in a stack buffer, hands it to DOS in one write and maps failed results to
 * runtime error numbers. The stopping variant tests for refusal first, then compares the byte
 * count.
 */
#include "common/dos_lines.h"

#include <algorithm>

#include "common/fatal_error.h"

namespace vk {

namespace {
constexpr uint8_t kDeviceErrorBase = 150;
}

DosResult dos_write_line(uint16_t handle, std::span<const uint8_t> text) {
  uint8_t line[kMaxLineText + 2];
  const size_t n = std::min(text.size(), kMaxLineText);
  std::copy_n(text.begin(), n, line);
  line[n] = '\r';
  line[n + 1] = '\n';
  return dos_write(handle, std::span<const uint8_t>(line, n + 2));
}

uint8_t dos_error_number(const DosResult& result) {
  if (result.disk_full) return kDiskFullError;
  const unsigned number = result.device_error ? kDeviceErrorBase + result.error : result.error;
  return static_cast<uint8_t>(number & 0xFFu);
}

void write_line_or_stop(uint16_t handle, std::span<const uint8_t> text, FarPtr refused_at,
                        FarPtr short_at) {
  const DosResult result = dos_write_line(handle, text);
  if (!result.ok) fatal_error(dos_error_number(result), refused_at);
  // The count includes CR LF after the cut: 10 characters need 12, and 300 need 257.
  if (result.value < std::min(text.size(), kMaxLineText) + 2) fatal_error(kDiskFullError, short_at);
}

}  // namespace vk
