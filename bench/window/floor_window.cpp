// The least any window program showing a picture at the timer's rate can cost here: a
// bare SDL window whose surface holds one unchanged picture (red noise), sent to the
// screen whole with SDL_UpdateWindowSurface 18.2 times a second. The window programs'
// figures are measured beside it.
//
//   floor_window [WIDTH HEIGHT]   (960 720, the size the window programs open with)
//
// It runs until it is closed or sent SIGTERM. A resize (full screen where no window
// manager runs is a resize) gets a new surface, filled once again.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>

#include "bare_window.h"

namespace {

void fill_noise(SDL_Surface* surface) {
  uint32_t seed = 1;
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                            static_cast<ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x) row[x] = bare_window::noise_pixel(surface->format, seed);
  }
  SDL_UnlockSurface(surface);
}

}  // namespace

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 960;
  const int height = argc > 2 ? std::atoi(argv[2]) : 720;
  return bare_window::run("floor", width, height,
                          [](SDL_Window* window, SDL_Surface* surface, bool new_surface) {
                            if (new_surface) fill_noise(surface);
                            SDL_UpdateWindowSurface(window);
                          });
}
