#include "host/window/sdl_display.h"

#include <cstddef>
#include <cstring>

#include "host/shared/screen_area.h"
#include "host/window/window_manager.h"
#include "host/window/window_visibility.h"

namespace host::window {

namespace {

constexpr int kDefaultWidth = 960;
constexpr int kDefaultHeight = 720;

// Black around the area, which the picture covers: beside it or above and below it.
void fill_bars(SDL_Surface* surface, const SDL_Rect& area) {
  const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
  const SDL_Rect bars[] = {
      {0, 0, surface->w, area.y},
      {0, area.y + area.h, surface->w, surface->h - area.y - area.h},
      {0, area.y, area.x, area.h},
      {area.x + area.w, area.y, surface->w - area.x - area.w, area.h},
  };
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
}

}  // namespace

Display::~Display() {
  if (staging_ != nullptr) SDL_FreeSurface(staging_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

bool Display::open(const std::string& title, std::string* error) {
  // X11 has a framebuffer of its own for a window's surface (shared memory where the
  // server is local); without this hint SDL would present the surface through a GL
  // texture, which on a software rasteriser costs more than all of the scaling.
  // Elsewhere SDL's own choice stands, and the environment may still override it.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "x11") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window_ =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth,
                       kDefaultHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr || SDL_GetWindowSurface(window_) == nullptr) {
    *error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  watch_visibility(window_);
  // Nothing drawn yet: the first picture comes within milliseconds, bars and all, and an
  // exposure before it is answered with black.
  return true;
}

void Display::show(const vpc::Picture& picture) {
  present(picture, false);
}

void Display::redraw(const vpc::Picture& picture) {
  present(picture, true);
}

bool Display::visibility_event(const SDL_Event& event) {
  const bool before = presents();
  if (event.type == SDL_WINDOWEVENT) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        minimised_ = true;
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN:
        minimised_ = false;
        break;
      default:
        break;
    }
  }
  if (const std::optional<bool> covered = fully_covered(event)) covered_ = *covered;
  return !before && presents();
}

void Display::present(const vpc::Picture& picture, bool bars) {
  if (!presents()) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  const ScreenArea fit = four_by_three_area(surface->w, surface->h);
  if (surface->w != surface_width_ || surface->h != surface_height_) {
    bars = true;  // a new surface after a resize: nothing of it is drawn yet
    surface_width_ = surface->w;
    surface_height_ = surface->h;
  }
  SDL_Rect area{fit.x, fit.y, fit.width, fit.height};
  const bool has_picture = !picture.indices.empty() && area.w > 0 && area.h > 0;
  if (bars) {
    fill_bars(surface, area);
    if (!has_picture) SDL_FillRect(surface, &area, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  const bool direct = surface->format->format == SDL_PIXELFORMAT_XRGB8888 &&
                      surface->pitch % static_cast<int>(sizeof(uint32_t)) == 0;
  if (has_picture) {
    if (direct) {
      if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
      const ptrdiff_t pitch = surface->pitch / static_cast<int>(sizeof(uint32_t));
      uint32_t* origin = static_cast<uint32_t*>(surface->pixels) + area.y * pitch + area.x;
      scaler_.draw(picture, area.w, area.h, origin, pitch);
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    } else {
      // Another pixel format (a 16-bit display): drawn as 0x00RRGGBB, converted by SDL.
      if (staging_ == nullptr || staging_->w != area.w || staging_->h != area.h) {
        if (staging_ != nullptr) SDL_FreeSurface(staging_);
        staging_ = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_XRGB8888);
        if (staging_ == nullptr) return;
      }
      scaler_.draw(picture, area.w, area.h, static_cast<uint32_t*>(staging_->pixels),
                   staging_->pitch / static_cast<int>(sizeof(uint32_t)));
      SDL_BlitSurface(staging_, nullptr, surface, &area);
    }
  }
  if (bars) {
    SDL_UpdateWindowSurface(window_);
  } else {
    SDL_UpdateWindowSurfaceRects(window_, &area, 1);
  }
}

void Display::toggle_fullscreen() {
  if (covering_display_) {
    covering_display_ = false;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    return;
  }
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    SDL_SetWindowFullscreen(window_, 0);
    return;
  }
  if (window_manager_runs(window_)) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_Rect display{};
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  covering_display_ = true;
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, display.x, display.y);
  SDL_SetWindowSize(window_, display.w, display.h);
}

void Display::hide() {
  if (hidden_) return;
  hidden_ = true;
  SDL_HideWindow(window_);
  SDL_PumpEvents();  // lets the window system hear of it now
}

}  // namespace host::window
