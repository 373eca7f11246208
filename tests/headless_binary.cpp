/*
 * Starts the runner through a shell, every word quoted, and gathers its output, its error messages
 * and its exit status.
 */
#include "tests/headless_binary.h"

#include <sys/wait.h>

#include <cstdio>

namespace {

std::string quoted(const std::string& word) {
  std::string q = "'";
  // A quote inside the word closes the string, adds an escaped quote and opens it again: it's
  // becomes 'it'\''s'.
  for (const char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

BinaryRun run_headless_binary(const std::vector<std::string>& arguments,
                              const std::filesystem::path& directory) {
  std::string command;
  if (!directory.empty()) command = "cd " + quoted(directory.string()) + " && ";
  command += "exec " + quoted(VORKELAN_HEADLESS);
  for (const std::string& a : arguments) command += " " + quoted(a);
  command += " 2>&1";
  BinaryRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int raw = pclose(pipe);
  // -1 stands for an end by signal; exit statuses are 0 to 255.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}
