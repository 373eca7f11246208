#pragma once
#include <string_view>

namespace host::headless {

// The programs this project builds, by name.
struct ProgramInfo {
  std::string_view name;
  void (*entry)();
};

const ProgramInfo* find_program(std::string_view name);

}  // namespace host::headless
