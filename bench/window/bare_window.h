#pragma once
// What the floors share: a bare SDL window that presents as the window programs do
// (through X's shared memory, not a GL texture), once at every tick of the timer, 18.2
// times a second, taking its events in between; and the red noise they draw.
#include <SDL.h>

#include <cstdint>

namespace bare_window {

// The next pixel of red noise from `seed`, in `format`.
inline uint32_t noise_pixel(const SDL_PixelFormat* format, uint32_t& seed) {
  seed = seed * 1103515245u + 12345u;
  return SDL_MapRGB(format, static_cast<uint8_t>(16 + ((seed >> 16) & 127)), 0, 0);
}

// Opens a resizable window of width x height and, at every tick, calls
// present(window, surface, new_surface) with its surface; new_surface is true for a surface
// not drawn on before (the first, and each after a resize: full screen where no window
// manager runs is a resize). Returns 0 once the window is closed, 1 if SDL fails.
template <typename Present>
int run(const char* title, int width, int height, Present present) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) return 1;
  SDL_Surface* drawn = nullptr;
  int drawn_width = 0, drawn_height = 0;
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t tick = frequency * 65536 / 1193182;  // 54.9 ms
  uint64_t next = SDL_GetPerformanceCounter();
  for (;;) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return 1;
    const bool new_surface =
        surface != drawn || surface->w != drawn_width || surface->h != drawn_height;
    drawn = surface;
    drawn_width = surface->w;
    drawn_height = surface->h;
    present(window, surface, new_surface);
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

}  // namespace bare_window
