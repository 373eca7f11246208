// The least a window program whose picture changes at every tick can cost here: a bare SDL
// window that writes its 4:3 area anew 18.2 times a second, by the cheapest stores there
// are, and sends only that area with SDL_UpdateWindowSurfaceRects, as the window programs
// do. Beside the floor (floor_window.cpp, one unchanged picture) it shows what a new
// picture costs at all: the X server cannot find an unchanged one in the cache.
//
//   fresh_floor_window [--stores string|fill|stream|copy] [WIDTH HEIGHT]
//                                                                (string, 960 720)
//
//   string  the processor's string store (rep stosl) of one red, a shade brighter each
//           present: the cheapest of the four here, process and X server together
//   fill    the same red by plain vector stores
//   stream  the same red by streaming stores, which bypass the cache (AVX2, else fill)
//   copy    plain copies of one of two prepared noise pictures, in turn
//
// Around the area is black, drawn once for each surface. It runs until it is closed or
// sent SIGTERM; a resize (full screen where no window manager runs) gets a new surface.
// x86 only, as the benchmark is.
#include <SDL.h>
#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bare_window.h"
#include "host/shared/screen_area.h"

namespace {

enum class Stores { fill, string, stream, copy };

using Area = host::ScreenArea;

uint32_t* row_of(SDL_Surface* surface, const Area& area, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                     static_cast<ptrdiff_t>(area.y + y) * surface->pitch) +
         area.x;
}

void fill_area(SDL_Surface* surface, const Area& area, uint32_t pixel) {
  for (int y = 0; y < area.height; ++y) std::fill_n(row_of(surface, area, y), area.width, pixel);
}

// The processor's string store, which may write whole lines without reading them first.
void string_fill_area(SDL_Surface* surface, const Area& area, uint32_t pixel) {
  for (int y = 0; y < area.height; ++y) {
    uint32_t* row = row_of(surface, area, y);
    size_t count = static_cast<size_t>(area.width);
    asm volatile("rep stosl" : "+D"(row), "+c"(count) : "a"(pixel) : "memory");
  }
}

__attribute__((target("avx2"))) void stream_area(SDL_Surface* surface, const Area& area,
                                                 uint32_t pixel) {
  const __m256i pixels = _mm256_set1_epi32(static_cast<int>(pixel));
  for (int y = 0; y < area.height; ++y) {
    uint32_t* row = row_of(surface, area, y);
    uint32_t* const end = row + area.width;
    // Plain stores up to the first 32-byte boundary and past the last.
    while (row < end && reinterpret_cast<uintptr_t>(row) % 32 != 0) *row++ = pixel;
    for (; end - row >= 8; row += 8) _mm256_stream_si256(reinterpret_cast<__m256i*>(row), pixels);
    while (row < end) *row++ = pixel;
  }
  _mm_sfence();
}

void copy_area(SDL_Surface* surface, const Area& area, const std::vector<uint32_t>& picture) {
  for (int y = 0; y < area.height; ++y)
    std::memcpy(row_of(surface, area, y), picture.data() + static_cast<size_t>(y) * area.width,
                static_cast<size_t>(area.width) * sizeof(uint32_t));
}

std::vector<uint32_t> noise(const SDL_PixelFormat* format, const Area& area, uint32_t seed) {
  std::vector<uint32_t> picture(static_cast<size_t>(area.width) * area.height);
  for (uint32_t& pixel : picture) pixel = bare_window::noise_pixel(format, seed);
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  Stores stores = Stores::string;
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--stores") == 0) {
    const std::string name = argv[2];
    stores = name == "fill"     ? Stores::fill
             : name == "stream" ? Stores::stream
             : name == "copy"   ? Stores::copy
                                : Stores::string;
    first = 3;
  }
  if (stores == Stores::stream && !__builtin_cpu_supports("avx2")) stores = Stores::fill;
  const int width = argc > first + 1 ? std::atoi(argv[first]) : 960;
  const int height = argc > first + 1 ? std::atoi(argv[first + 1]) : 720;
  std::vector<uint32_t> pictures[2];
  uint32_t frame = 0;
  return bare_window::run("fresh floor", width, height,
                          [&](SDL_Window* window, SDL_Surface* surface, bool new_surface) {
                            const Area area = host::four_by_three_area(surface->w, surface->h);
                            if (new_surface) {
                              SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
                              if (stores == Stores::copy)
                                for (uint32_t i = 0; i < 2; ++i)
                                  pictures[i] = noise(surface->format, area, i + 1);
                            }
                            SDL_LockSurface(surface);
                            const uint32_t red = SDL_MapRGB(
                                surface->format, static_cast<uint8_t>(16 + frame % 128), 0, 0);
                            switch (stores) {
                              case Stores::fill:
                                fill_area(surface, area, red);
                                break;
                              case Stores::string:
                                string_fill_area(surface, area, red);
                                break;
                              case Stores::stream:
                                stream_area(surface, area, red);
                                break;
                              case Stores::copy:
                                copy_area(surface, area, pictures[frame % 2]);
                                break;
                            }
                            SDL_UnlockSurface(surface);
                            ++frame;
                            if (new_surface) {
                              SDL_UpdateWindowSurface(window);
                            } else {
                              const SDL_Rect rect{area.x, area.y, area.width, area.height};
                              SDL_UpdateWindowSurfaceRects(window, &rect, 1);
                            }
                          });
}
