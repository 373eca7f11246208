/*
 * Holds one optional exit procedure; a fatal error runs it, then reports and exits through DOS.
 */
#include "common/fatal_error.h"

#include <cstdio>
#include <string_view>

#include "common/dos_lines.h"

namespace vk {

namespace {
void (*exit_procedure)() = nullptr;
}

void set_exit_procedure(void (*procedure)()) {
  exit_procedure = procedure;
}
void clear_exit_procedure() {
  exit_procedure = nullptr;
}

// The text has 31 characters, 14 + 3 + 4 + 9 + 1, so its NUL exactly fills `out`.
void format_runtime_error(uint8_t number, FarPtr location, char (&out)[32]) {
  std::snprintf(out, sizeof out, "Runtime error %03u at %04X:%04X.", static_cast<unsigned>(number),
                static_cast<unsigned>(location.segment), static_cast<unsigned>(location.offset));
}

void fatal_error(uint8_t number, FarPtr location) {
  if (exit_procedure != nullptr) {
    void (*procedure)() = exit_procedure;
    exit_procedure = nullptr;  // an error inside it must not run it again
    procedure();
  }
  char report[32];
  format_runtime_error(number, location, report);
  // The result is ignored: stopping on a failed write here would enter fatal_error again.
  dos_write_line(kStandardOutput, std::string_view(report));
  dos_exit(number);
}

}  // namespace vk
