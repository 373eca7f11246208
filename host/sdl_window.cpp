/*
 * Reports on stderr and returns 1 without calling the program.
 */
#include "host/sdl_window.h"

#include <cstdio>

int run_in_window(const char* title, void (*)()) {
  std::fprintf(stderr, "%s: the window is not built yet\n", title);
  return 1;
}
