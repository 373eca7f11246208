#include "host/window/sdl_window.h"
#include "info/info_main.h"

int main() {
  return run_in_window("info", info::info_main);
}
