#pragma once
#include <cstdint>

#include "common/pc.h"

namespace vk {

// Ends the program at once after a fatal error: runs the program's exit procedure (if it
// set one), writes "Runtime error NNN at SSSS:OOOO." and CR LF to standard output and ends
// with NNN as the exit status. `location` names the place of the failure; each call site
// passes its own fixed value.
[[noreturn]] void fatal_error(uint8_t number, FarPtr location);

// What must happen before a fatal error ends the program (apply takes its timer hook out
// and returns to text mode). Cleared by begin_program().
void set_exit_procedure(void (*procedure)());
void clear_exit_procedure();

// The report as fatal_error writes it, without the line end.
void format_runtime_error(uint8_t number, FarPtr location, char (&out)[32]);

}  // namespace vk
