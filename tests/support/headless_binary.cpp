/*
 * Puts the built runner's path before the caller's arguments, runs it through spawn_program and
 * passes on the exit status and captured output.
 */
#include "tests/support/headless_binary.h"

#include "tests/support/spawned_process.h"

BinaryRun run_headless_binary(const std::vector<std::string>& arguments,
                              const std::filesystem::path& directory) {
  std::vector<std::string> argv{VORKELAN_HEADLESS};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  SpawnOptions options;
  options.directory = directory;
  const SpawnedRun run = spawn_program(argv, options);
  return {run.status, run.output};
}
