#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "common/pc.h"

// Text lines through DOS, and what a failed DOS call means as a runtime error.

namespace vk {

// The longest text a line takes before its CR LF.
inline constexpr size_t kMaxLineText = 255;

// Writes the text (its first kMaxLineText bytes) and CR LF with one DOS write.
DosResult dos_write_line(uint16_t handle, std::span<const uint8_t> text);
inline DosResult dos_write_line(uint16_t handle, std::string_view text) {
  return dos_write_line(
      handle, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// A disk or device that took fewer bytes than were written.
inline constexpr uint8_t kDiskFullError = 101;

// The runtime error number of a refused DOS call: its DOS error code, 150 plus the
// device's code for a critical device error, or 101 for a disk found full at a close.
uint8_t dos_error_number(const DosResult& result);

// Writes a line and stops the program at the first failure: a refused write with its error
// number at `refused_at`, a write that took fewer bytes with 101 at `short_at`.
void write_line_or_stop(uint16_t handle, std::span<const uint8_t> text, FarPtr refused_at,
                        FarPtr short_at);
inline void write_line_or_stop(uint16_t handle, std::string_view text, FarPtr refused_at,
                               FarPtr short_at) {
  write_line_or_stop(
      handle, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
      refused_at, short_at);
}

}  // namespace vk
