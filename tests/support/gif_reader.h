#pragma once
// Animated GIF files read back with giflib's decoder, each frame drawn over the screen as a
// viewer draws it.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct DecodedGifFrame {
  int delay = 0;  // hundredths of a second
  int left = 0, top = 0, width = 0, height = 0;
  int transparent = -1;
  int disposal = 0;                    // 1: left in place for the next frame to draw over
  std::vector<uint32_t> colour_table;  // the frame's own, 0xRRGGBB; empty for none
  std::vector<uint32_t> screen;        // the whole screen after this frame, 0xRRGGBB
};

struct DecodedGif {
  int width = 0;
  int height = 0;
  bool global_colour_table = false;
  std::optional<int> loop_count;  // from a NETSCAPE2.0 block; 0 loops forever
  std::vector<DecodedGifFrame> frames;
};

std::optional<DecodedGif> decode_gif(const std::filesystem::path& path, std::string* error);
