#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "assets/assets.h"
#include "common/pc.h"
#include "common/program_start.h"
#include "info/page_buffers.h"
#include "tests/support/test_support.h"

// Runs `body` as the program of a bare virtual PC, with the viewer's blocks obtained.
inline void with_buffers(const std::function<void()>& body) {
  TestPc pc;
  const int status = pc.run([&] {
    vk::begin_program();
    info::obtain_page_buffers();
    body();
  });
  EXPECT_EQ(status, 0);
}

// The viewer's state before its first page, as program code: a fresh program in mode 13h
// with its four blocks and the logo in its copy.
inline void start_as_the_viewer() {
  vk::begin_program();
  vk::set_video_mode(0x13);
  info::obtain_page_buffers();
  std::copy_n(assets::logo_image, sizeof(assets::logo_image), info::logo_copy);
}

// The backdrop's shade at (x, y), before its noise: 25 in the 32 x 20 cell at the top
// left, 45 and 25 alternating from cell to cell.
inline uint8_t checker_base(uint32_t x, uint32_t y) {
  return (x / 32 + y / 20) % 2 == 0 ? 25 : 45;
}

// The page-sized block at `buffer`, copied.
inline std::vector<uint8_t> copy_of(const uint8_t* buffer) {
  return std::vector<uint8_t>(buffer, buffer + info::kPageBytes);
}
