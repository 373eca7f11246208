#include "host/window/sdl_display.h"

#include <algorithm>

#include "host/shared/picture.h"
#include "host/shared/screen_area.h"
#include "host/window/window_manager.h"

namespace {

constexpr int kDefaultWidth = 960;
constexpr int kDefaultHeight = 720;

void destroy(SDL_Texture** texture) {
  if (*texture != nullptr) SDL_DestroyTexture(*texture);
  *texture = nullptr;
}

}  // namespace

Display::~Display() {
  destroy(&prescaled_texture_);
  destroy(&picture_texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

bool Display::open(const std::string& title, std::string* error) {
  // Hidden until the renderer is made: an OpenGL renderer makes SDL destroy the window and
  // create it anew, and a shown window would appear, vanish and appear again.
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kDefaultWidth, kDefaultHeight,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) {
    *error = SDL_GetError();
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    *error = SDL_GetError();
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    max_texture_width_ = info.max_texture_width;
    max_texture_height_ = info.max_texture_height;
  }
  targets_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
  SDL_SetWindowMinimumSize(window_, 320, 240);
  SDL_ShowWindow(window_);
  redraw();  // black until the first picture
  return true;
}

namespace {

// A texture of the window's pixel format, or nullptr.
SDL_Texture* make_texture(SDL_Renderer* renderer, int access, SDL_ScaleMode scale, int width,
                          int height) {
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888, access, width, height);
  if (texture != nullptr) SDL_SetTextureScaleMode(texture, scale);
  return texture;
}

}  // namespace

bool Display::ensure_picture_texture(int width, int height) {
  if (picture_texture_ != nullptr && width == picture_width_ && height == picture_height_)
    return true;
  destroy(&picture_texture_);
  destroy(&prescaled_texture_);  // its size follows the picture's
  picture_texture_ =
      make_texture(renderer_, SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest, width, height);
  if (picture_texture_ == nullptr) return false;
  picture_width_ = width;
  picture_height_ = height;
  return true;
}

bool Display::ensure_prescaled_texture(int width, int height) {
  if (prescaled_texture_ != nullptr && width == prescaled_width_ && height == prescaled_height_)
    return true;
  destroy(&prescaled_texture_);
  prescaled_texture_ =
      make_texture(renderer_, SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear, width, height);
  if (prescaled_texture_ == nullptr) return false;
  prescaled_width_ = width;
  prescaled_height_ = height;
  return true;
}

void Display::show(const vpc::Picture& picture) {
  to_xrgb8888(picture, &pixels_);
  if (hidden_ || picture.width <= 0 || picture.height <= 0) return;
  if (!ensure_picture_texture(picture.width, picture.height)) return;
  SDL_UpdateTexture(picture_texture_, nullptr, pixels_.data(),
                    picture.width * static_cast<int>(sizeof(uint32_t)));
  redraw();
}

void Display::redraw() {
  if (hidden_) return;
  int output_width = 0, output_height = 0;
  SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (picture_texture_ != nullptr && output_width > 0 && output_height > 0) {
    const ScreenArea fit = four_by_three_area(output_width, output_height);
    const SDL_Rect area{fit.x, fit.y, fit.width, fit.height};
    int fx = prescale_factor(area.w, picture_width_);
    int fy = prescale_factor(area.h, picture_height_);
    if (max_texture_width_ > 0) fx = std::max(1, std::min(fx, max_texture_width_ / picture_width_));
    if (max_texture_height_ > 0)
      fy = std::max(1, std::min(fy, max_texture_height_ / picture_height_));
    if (targets_ && ensure_prescaled_texture(picture_width_ * fx, picture_height_ * fy)) {
      SDL_SetRenderTarget(renderer_, prescaled_texture_);
      SDL_RenderCopy(renderer_, picture_texture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, prescaled_texture_, nullptr, &area);
    } else {
      // No drawing into textures here: nearest-neighbour straight to the area.
      SDL_RenderCopy(renderer_, picture_texture_, nullptr, &area);
    }
  }
  SDL_RenderPresent(renderer_);
}

void Display::textures_lost() {
  destroy(&prescaled_texture_);
  destroy(&picture_texture_);
  if (pixels_.empty() || picture_width_ <= 0) return;
  const int width = picture_width_, height = picture_height_;
  picture_width_ = picture_height_ = 0;
  if (ensure_picture_texture(width, height))
    SDL_UpdateTexture(picture_texture_, nullptr, pixels_.data(),
                      width * static_cast<int>(sizeof(uint32_t)));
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
