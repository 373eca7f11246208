/*
 * Starts the process under the name "info", then hands the arguments and info::info_main to the
 * window host, whose result is the exit status.
 */
#include "host/shared/process_start.h"
#include "host/window/window_program.h"
#include "info/info_main.h"

int main(int argc, char** argv) {
  host::begin_host_process("info");
  return host::window::window_main(
      argc, argv,
      {"info", "The Vorkelan information viewer of 1998, in a window.", info::info_main});
}
