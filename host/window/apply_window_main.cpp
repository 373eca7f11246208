/*
 * Starts the process under the name "apply", then hands the arguments and apply::apply_main to the
 * window host, whose result is the exit status.
 */
#include "apply/apply_main.h"
#include "host/shared/process_start.h"
#include "host/window/window_program.h"

int main(int argc, char** argv) {
  host::begin_host_process("apply");
  return host::window::window_main(
      argc, argv,
      {"apply", "The Vorkelan application form of 1998, in a window.", apply::apply_main});
}
