/*
 * Finds a program by its exact, case-sensitive name in a fixed table. The table is static, so the
 * returned pointer stays valid; an unknown name gives null.
 */
#include "host/headless/programs.h"

#include <array>

#include "apply/apply_main.h"
#include "info/info_main.h"

namespace host::headless {

const ProgramInfo* find_program(std::string_view name) {
  static constexpr std::array<ProgramInfo, 2> kPrograms{
      {{"apply", apply::apply_main}, {"info", info::info_main}}};
  for (const ProgramInfo& program : kPrograms)
    if (program.name == name) return &program;
  return nullptr;
}

}  // namespace host::headless
