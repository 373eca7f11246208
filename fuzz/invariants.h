#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What every run of a program must keep, whatever it was given; a broken one aborts the
// fuzzer's process with a message, which libFuzzer reports as a crash with its input.

// Aborts with `what` unless `holds`.
void require(bool holds, std::string_view what);

// The exit status is 0, the runner's 124 after its idle time-out, or the number of the
// runtime error the program reported as the last line of its output.
void require_exit_status(int status, const std::string& output);

// The lines of `bytes`, each of which ended in CR LF; aborts if a CR or LF stands anywhere
// else, or the bytes do not end in CR LF.
std::vector<std::string> crlf_lines(const std::string& bytes);

// A fresh directory for the runs of one fuzzer process, and its files between runs.
std::filesystem::path make_run_directory();
std::vector<std::filesystem::path> files_in(const std::filesystem::path& directory);
void empty_directory(const std::filesystem::path& directory);
