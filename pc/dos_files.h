#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <utility>

#include "pc/dos_result.h"
#include "pc/host_file_system.h"

namespace vpc {

// Where standard output goes: the host's console, or a test's buffer.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // Takes up to bytes.size() bytes; returns how many it took, or sets *error to an errno
  // value and returns what it took before the failure.
  virtual size_t write(std::span<const uint8_t> bytes, int* error) = 0;
};

// DOS's file handles: 0..4 are the standard devices, files get 5 and up, twenty in all.
// Names are plain file names in the process's current directory, which is a directory of
// the host; a name with a drive or directory part is refused with "path not found". A
// symlink at the name is not followed, and a file whose mode lets nobody write it is
// read-only: creating over either is refused with "access denied", as DOS refuses a
// read-only file, whoever runs the program.
class DosFiles {
 public:
  static constexpr uint16_t kStandardOutput = 1;
  static constexpr uint16_t kHandleCount = 20;

  DosFiles(std::filesystem::path current_directory, OutputSink& standard_output,
           HostFileSystem& host);
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;
  // Called with the host path and errno of each create that fails on the host.
  void on_create_refused(std::function<void(const std::filesystem::path&, int)> report) {
    report_refusal_ = std::move(report);
  }

  DosResult create(std::string_view name);  // function 3Ch, truncating an existing file
  DosResult write(uint16_t handle, std::span<const uint8_t> bytes);  // function 40h
  DosResult close(uint16_t handle);                                  // function 3Eh
  size_t open_files() const;

 private:
  int open_for_create(const std::filesystem::path& path);

  std::filesystem::path directory_;
  std::function<void(const std::filesystem::path&, int)> report_refusal_;
  OutputSink& standard_output_;
  HostFileSystem& host_;
  std::array<int, kHandleCount> host_fd_;  // -1 where the handle is free
};

// The DOS error for a host errno value.
DosResult dos_failure_from_errno(int error);

}  // namespace vpc
