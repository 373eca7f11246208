/*
 * Empties the run's folder and compares its files byte for byte with the copies last handed to the
 * page, so that an unchanged file is not offered twice.
 */
#include "host/web/saved_files.h"

#include <fstream>
#include <iterator>

#include "host/web/page.h"

namespace host::web {

void SavedFiles::clear() {
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
  std::filesystem::create_directories(directory_, ignored);
  offered_.clear();
}

void SavedFiles::offer_finished(const vpc::DosFiles& files) {
  if (files.open_files() > 0) return;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const std::string name = entry.path().filename().string();
    // A new name is offered even when its file is empty: the fresh vector would compare equal to
    // it, so `added` has to be looked at first.
    auto [at, added] = offered_.try_emplace(name);
    if (!added && at->second == bytes) continue;
    at->second = std::move(bytes);
    offer_file(name, at->second);
  }
}

}  // namespace host::web
