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

namespace {

void fill_noise(SDL_Surface* surface) {
  uint32_t seed = 1;
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                            static_cast<ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      seed = seed * 1103515245u + 12345u;
      row[x] = SDL_MapRGB(surface->format, static_cast<uint8_t>(16 + ((seed >> 16) & 127)), 0, 0);
    }
  }
  SDL_UnlockSurface(surface);
}

}  // namespace

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 960;
  const int height = argc > 2 ? std::atoi(argv[2]) : 720;
  // As the window programs present: through X's shared memory, not a GL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) return 1;
  SDL_Surface* filled = nullptr;
  int filled_width = 0, filled_height = 0;
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t tick = frequency * 65536 / 1193182;  // 54.9 ms
  uint64_t next = SDL_GetPerformanceCounter();
  for (;;) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return 1;
    if (surface != filled || surface->w != filled_width || surface->h != filled_height) {
      fill_noise(surface);
      filled = surface;
      filled_width = surface->w;
      filled_height = surface->h;
    }
    SDL_UpdateWindowSurface(window);
    next += tick;
    // Events until the next tick, without presenting in between.
    for (uint64_t now = SDL_GetPerformanceCounter(); now < next;
         now = SDL_GetPerformanceCounter()) {
      SDL_Event event;
      const int wait_ms = static_cast<int>((next - now) * 1000 / frequency) + 1;
      if (SDL_WaitEventTimeout(&event, wait_ms) != 0 && event.type == SDL_QUIT) return 0;
    }
  }
}
