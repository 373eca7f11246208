// Key streams into info's viewer loop: arrows, Esc and every other key, held, repeated
// and released at any moment, page turns interrupted by keys or a close. The run ends as
// the program's rules say, and an ending of its own leaves nothing behind.
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/invariants.h"
#include "fuzz/key_stream.h"

namespace {

const std::string kFarewell =
    "..::vorkelan 98::..  kicking asess in 1998!\r\n"
    "info viewer coded by Pampero of vorkelan, Argentina 1998\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path directory = make_run_directory();
  const auto [result, output] = run_key_stream("info", std::span(data, size), directory);

  require_exit_status(result.status, output);
  if (result.status == 0) {
    require(output == kFarewell, "info's farewell lines");
    require(result.memory_blocks == 0, "page buffers still allocated at the end");
  }
  require(result.open_files == 0, "a file left open");
  require(files_in(directory).empty(), "info wrote a file");
  return 0;
}
