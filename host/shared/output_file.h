#pragma once
// Files the hosts write at names a user or a script gave: a recording, frames, shots.
// Such a name may already hold something planted there, so nothing is written through a
// symlink or into anything but a regular file, and opening never waits (a FIFO with no
// reader would hold the open for ever).
#include <cstdint>
#include <span>
#include <string>

namespace host {

// A descriptor for writing the file at path from its start: a new regular file, made
// exclusively, or the regular file already there, emptied. -1, with *error set to
// "<path>: <reason>", where the name is a symlink, a FIFO, a device or a directory, or
// the open fails.
int open_output_file(const std::string& path, std::string* error);

// Writes bytes as the whole file at path, opened as open_output_file does. A file left
// part-written is removed. False, with *error set as above, on any failure.
bool write_output_file(const std::string& path, std::span<const uint8_t> bytes, std::string* error);

}  // namespace host
