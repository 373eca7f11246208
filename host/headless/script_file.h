#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace host::headless {

// The largest script file the runner reads: far more than a hand-written script needs,
// and little enough to hold whole.
inline constexpr size_t kMaxScriptBytes = 1 << 20;

// The bytes of the script file at `path`; nothing, with *error saying why, for a file that
// cannot be read, is not a regular file (a directory, a device, a pipe) or is larger than
// kMaxScriptBytes.
std::optional<std::string> read_script_file(const std::string& path, std::string* error);

}  // namespace host::headless
