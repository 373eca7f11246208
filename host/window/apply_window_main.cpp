#include "apply/apply_main.h"
#include "host/window/sdl_window.h"

int main() {
  return run_in_window("apply", apply::apply_main);
}
