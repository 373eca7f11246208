// icon_from_logo PROGRAM DIR SIZE...
//
// Draws a window program's desktop icon from the logo's first letter, at each size (the
// ones desktops look for), into DIR/NxN/apps/vorkelan-PROGRAM.png. The letter stands on a square
// in the program's own colours: apply's cyan logo on its red backdrop, info's blue text on
// black. Each size is an area average of the letter, so small icons stay legible and large
// ones keep the logo's pixels crisp apart from their edges.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/logo.h"
#include "host/pictures/png.h"

namespace {

using vk::kLogoHeight;
using vk::kLogoWidth;

constexpr int kCanvas = 32;  // the letter, centred, with a margin, before scaling
constexpr int kLargestSize = 1024;

// Row-major index of (x, y) in an image `width` pixels wide.
size_t at(int x, int y, int width) {
  return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
}

struct Colours {
  host::png::Rgb8 background;
  host::png::Rgb8 ink;  // the logo's brightest value
};

// The logo's first letter, its columns up to the first empty one, centred on the canvas:
// logo brightness 0..255, 0 where the letter is not.
std::vector<double> first_letter_on_canvas() {
  auto column_empty = [](int x) {
    for (int y = 0; y < kLogoHeight; ++y)
      if (vk::logo_image()[at(x, y, kLogoWidth)] != 0) return false;
    return true;
  };
  int left = 0;
  while (left < kLogoWidth && column_empty(left)) ++left;
  int right = left;
  while (right < kLogoWidth && !column_empty(right)) ++right;
  int top = 0;
  while (top < kLogoHeight) {
    bool empty = true;
    for (int x = left; x < right; ++x)
      empty = empty && vk::logo_image()[at(x, top, kLogoWidth)] == 0;
    if (!empty) break;
    ++top;
  }
  const int width = right - left, height = kLogoHeight - top;
  std::vector<double> canvas(at(0, kCanvas, kCanvas), 0.0);
  const int x0 = (kCanvas - width) / 2, y0 = (kCanvas - height) / 2;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      canvas[at(x0 + x, y0 + y, kCanvas)] = vk::logo_image()[at(left + x, top + y, kLogoWidth)];
  return canvas;
}

// The canvas at size x size, each pixel the average over the part of the canvas it covers.
std::vector<uint8_t> area_average(const std::vector<double>& canvas, int size) {
  std::vector<uint8_t> out(at(0, size, size));
  const double scale = static_cast<double>(kCanvas) / size;
  auto overlap = [](double a0, double a1, int b) {
    return std::max(0.0, std::min(a1, b + 1.0) - std::max(a0, static_cast<double>(b)));
  };
  for (int y = 0; y < size; ++y) {
    const double sy0 = y * scale, sy1 = (y + 1) * scale;
    for (int x = 0; x < size; ++x) {
      const double sx0 = x * scale, sx1 = (x + 1) * scale;
      double sum = 0.0;
      for (int cy = static_cast<int>(sy0); cy < kCanvas && cy < sy1; ++cy)
        for (int cx = static_cast<int>(sx0); cx < kCanvas && cx < sx1; ++cx)
          sum += canvas[at(cx, cy, kCanvas)] * overlap(sx0, sx1, cx) * overlap(sy0, sy1, cy);
      out[at(x, y, size)] =
          static_cast<uint8_t>(std::clamp(sum / (scale * scale) + 0.5, 0.0, 255.0));
    }
  }
  return out;
}

// Brightness 0 is the background, 255 the ink; between them a straight blend.
std::array<host::png::Rgb8, 256> palette_of(const Colours& c) {
  std::array<host::png::Rgb8, 256> palette{};
  auto blend = [](uint8_t from, uint8_t to, int i) {
    return static_cast<uint8_t>((from * (255 - i) + to * i + 127) / 255);
  };
  for (int i = 0; i < 256; ++i)
    palette[static_cast<size_t>(i)] = {blend(c.background.r, c.ink.r, i),
                                       blend(c.background.g, c.ink.g, i),
                                       blend(c.background.b, c.ink.b, i)};
  return palette;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: icon_from_logo apply|info DIR SIZE...\n");
    return 2;
  }
  const std::string program = argv[1];
  Colours colours;
  if (program == "apply") {
    colours = {{96, 0, 0}, {162, 255, 255}};
  } else if (program == "info") {
    colours = {{0, 0, 0}, {162, 162, 255}};
  } else {
    std::fprintf(stderr, "icon_from_logo: no program named \"%s\"\n", argv[1]);
    return 2;
  }
  const std::vector<double> canvas = first_letter_on_canvas();
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 1 || size > kLargestSize) {
      std::fprintf(stderr, "icon_from_logo: no icon of size \"%s\"\n", argv[i]);
      return 2;
    }
    host::png::IndexedImage image;
    image.width = image.height = size;
    image.pixels = area_average(canvas, size);
    image.palette = palette_of(colours);
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = std::filesystem::path(argv[2]) / name / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string error;
    if (!host::png::write_indexed((dir / ("vorkelan-" + program + ".png")).string(), image,
                                  &error)) {
      std::fprintf(stderr, "icon_from_logo: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
