#pragma once
// The window and what it shows: the VGA picture at 4:3, as a VGA monitor showed every
// mode, as large as fits, centred, with black bars beside or above and below it.
//
// Pixels stay crisp and even: the picture is first enlarged by whole numbers with
// nearest-neighbour sampling into a texture at least as large as the 4:3 area (in real
// output pixels, so HiDPI screens get their full resolution), and that texture is then
// scaled down to the area with linear filtering, which only blends the edges between
// picture pixels.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pc/vga.h"

class Display {
 public:
  Display() = default;
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  ~Display();

  // Opens a resizable 960x720 window (logical units) with a renderer: an accelerated one
  // with vsync where there is one, the software renderer otherwise. False, with the
  // reason in *error, when neither works.
  bool open(const std::string& title, std::string* error);

  // Shows this picture (any size: 320x200, 320x400, 640x400 ...) and presents it.
  void show(const vpc::Picture& picture);
  // Presents the last picture again: after the window was uncovered or resized, or the
  // renderer lost its textures (textures_lost first).
  void redraw();
  // The renderer's textures are gone (SDL_RENDER_DEVICE_RESET): make them again.
  void textures_lost();

  // Full screen through the window manager; where none runs, the window itself is made to
  // cover its display, without borders, and put back as it was the next time.
  void toggle_fullscreen();
  // Takes the window off the screen at once; nothing is drawn after.
  void hide();
  bool hidden() const { return hidden_; }
  SDL_Window* window() const { return window_; }

 private:
  bool ensure_picture_texture(int width, int height);
  bool ensure_prescaled_texture(int width, int height);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_texture_ = nullptr;    // the picture, 1:1, streaming
  SDL_Texture* prescaled_texture_ = nullptr;  // the picture enlarged by whole numbers
  int picture_width_ = 0, picture_height_ = 0;
  int prescaled_width_ = 0, prescaled_height_ = 0;
  int max_texture_width_ = 0, max_texture_height_ = 0;  // 0: no limit known
  bool targets_ = false;                                // the renderer can draw into textures
  bool hidden_ = false;
  bool covering_display_ = false;  // full screen without a window manager
  SDL_Rect windowed_{};            // where the window was before it covered the display
  std::vector<uint32_t> pixels_;   // the picture last shown, 0x00RRGGBB
};
