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

// The page-sized block at `buffer`, copied.
inline std::vector<uint8_t> copy_of(const uint8_t* buffer) {
  return std::vector<uint8_t>(buffer, buffer + info::kPageBytes);
}
