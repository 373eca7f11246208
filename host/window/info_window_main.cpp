#include "host/shared/process_start.h"
#include "host/window/sdl_window.h"
#include "info/info_main.h"

int main() {
  begin_host_process();
  return run_in_window("info", info::info_main);
}
