#include "apply/apply_main.h"
#include "host/shared/process_start.h"
#include "host/window/sdl_window.h"

int main() {
  begin_host_process();
  return run_in_window("apply", apply::apply_main);
}
