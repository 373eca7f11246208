#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "common/program_start.h"
#include "info/page_buffers.h"
#include "tests/test_support.h"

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

// The backdrop's shade at (x, y), before its noise: 25 in the 32 x 20 cell at the top
// left, 45 and 25 alternating from cell to cell.
inline uint8_t checker_base(uint32_t x, uint32_t y) {
  return (x / 32 + y / 20) % 2 == 0 ? 25 : 45;
}

// The page-sized block at `buffer`, copied.
inline std::vector<uint8_t> copy_of(const uint8_t* buffer) {
  return std::vector<uint8_t>(buffer, buffer + info::kPageBytes);
}
