#pragma once
// The files a program writes on the page: the DOS current directory is a folder of the
// page's memory, and each file that a program has finished writing is offered to the
// user as a download.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "pc/dos_files.h"

namespace host::web {

class SavedFiles {
 public:
  explicit SavedFiles(std::filesystem::path directory) : directory_(std::move(directory)) {}
  const std::filesystem::path& directory() const { return directory_; }

  // An empty directory for the next run.
  void clear();
  // Offers every file that is new or changed since the last look, while no file is open
  // (a file being written is not finished).
  void offer_finished(const vpc::DosFiles& files);

 private:
  std::filesystem::path directory_;
  std::map<std::string, std::vector<uint8_t>> offered_;
};

}  // namespace host::web
