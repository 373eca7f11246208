/*
 * Backs the fuzz targets with checks that abort the process, and with a scratch directory to run
 * programs in. The checks all end in require, so the first broken one prints its message and
 * stops. A directory is made once, then listed or emptied through files_in.
 */
#include "fuzz/invariants.h"

#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <stdexcept>

void require(bool holds, std::string_view what) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

void require_exit_status(int status, const std::string& output) {
  if (status == 0 || status == 124) return;
  require(status > 0 && status < 256, "an exit status outside 0..255");
  // "Runtime error NNN at SSSS:OOOO." and CR LF, last.
  const std::string_view text(output);
  const size_t at = text.rfind("Runtime error ");
  require(at != std::string_view::npos, "a failing exit status without a runtime error report");
  const std::string_view report = text.substr(at);
  // 14 characters of "Runtime error ", 3 digits, " at ", 10 for "SSSS:OOOO." and CR LF make 33, so
  // " at " starts at 17 and the line end at 31.
  require(report.size() == 33 && report.substr(17, 4) == " at " && report.substr(31) == "\r\n",
          "a runtime error report that is not the output's last line, in its form");
  int number = -1;
  // The end pointer must reach offset 17, which refuses a number of fewer than three digits.
  const auto [ptr, ec] = std::from_chars(report.data() + 14, report.data() + 17, number);
  require(ec == std::errc{} && ptr == report.data() + 17 && number == status,
          "the exit status is not the reported runtime error's number");
}

std::vector<std::string> crlf_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find_first_of("\r\n", start);
    require(end != std::string::npos, "text after the last CR LF");
    // A lone CR as the last byte fails too, as compare then sees one character against two.
    require(bytes.compare(end, 2, "\r\n") == 0, "a CR or LF that is not a CR LF line end");
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::filesystem::path make_run_directory() {
  // mkdtemp writes the final name over the X's in place, so the string must be writable.
  std::string pattern = (std::filesystem::temp_directory_path() / "vorkelan-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

std::vector<std::filesystem::path> files_in(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    files.push_back(entry.path());
  // Directory iteration has no set order; sorting makes the result repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

void empty_directory(const std::filesystem::path& directory) {
  // files_in has finished its listing before the first removal, so nothing is deleted under a live
  // iterator.
  for (const auto& file : files_in(directory)) std::filesystem::remove_all(file);
}
