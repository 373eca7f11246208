#pragma once
// The built headless runner, run as a user runs it.
#include <filesystem>
#include <string>
#include <vector>

struct BinaryRun {
  int status = -1;     // the exit status, -1 when it did not exit normally
  std::string output;  // standard output and standard error, as they came
};

// Runs the headless runner with these arguments, in `directory` (this process's own
// working directory when empty).
BinaryRun run_headless_binary(const std::vector<std::string>& arguments,
                              const std::filesystem::path& directory = {});
