#pragma once
// The window and what it shows: the VGA picture at 4:3, as a VGA monitor showed every
// mode, as large as fits, centred, with black bars beside or above and below it.
//
// Pixels stay crisp and even: the picture is enlarged by whole numbers with
// nearest-neighbour sampling, then fitted to the 4:3 area (in real output pixels) with
// linear filtering, which only blends the edges between picture pixels. Both happen on
// the processor (PictureScaler), straight into the window's surface: a present costs a
// few milliseconds where a GL renderer on a software rasteriser costs tens, and no GL
// context slows the start.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/shared/picture_scaler.h"
#include "pc/vga.h"

namespace host::window {

class Display {
 public:
  Display() = default;
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  ~Display();

  // Opens a resizable 960x720 window (logical units) with a surface to draw into. False,
  // with the reason in *error, when that fails.
  bool open(const std::string& title, std::string* error);

  // Shows this picture (any size: 320x200, 320x400, 640x400 ...) and presents it.
  void show(const vpc::Picture& picture);
  // Presents the picture last shown again, bars and all: after the window was uncovered
  // or resized. The caller keeps that picture; the display holds no copy of it.
  void redraw(const vpc::Picture& picture);

  // Whether a present would be seen: not while the window is hidden, minimised or fully
  // covered by other windows. A host shows nothing meanwhile and redraws after.
  bool presents() const { return !hidden_ && !minimised_ && !covered_; }
  // Follows the window's events that change that; true when the window can be seen again.
  bool visibility_event(const SDL_Event& event);

  // Full screen through the window manager; where none runs, the window itself is made to
  // cover its display, without borders, and put back as it was the next time.
  void toggle_fullscreen();
  // Takes the window off the screen at once; nothing is drawn after.
  void hide();
  bool hidden() const { return hidden_; }
  SDL_Window* window() const { return window_; }

 private:
  // Draws the picture (and, with bars, the black around it) into the window's surface and
  // sends the part drawn to the screen.
  void present(const vpc::Picture& picture, bool bars);

  SDL_Window* window_ = nullptr;
  SDL_Surface* staging_ = nullptr;  // where the surface's format is not 0x00RRGGBB
  bool hidden_ = false;
  bool minimised_ = false;
  bool covered_ = false;
  int surface_width_ = 0, surface_height_ = 0;  // of the surface last drawn
  bool covering_display_ = false;               // full screen without a window manager
  SDL_Rect windowed_{};  // where the window was before it covered the display
  PictureScaler scaler_;
};

}  // namespace host::window
