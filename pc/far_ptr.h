#pragma once
#include <cstdint>

namespace vpc {

// A real-mode far address, as stored in the interrupt vector table.
struct FarPtr {
  uint16_t segment = 0;
  uint16_t offset = 0;
  friend bool operator==(const FarPtr&, const FarPtr&) = default;
};

// Program code that an interrupt vector can point at. The virtual PC runs no machine
// code: a program hands it a C++ procedure and receives a far address for it.
using InterruptHandler = void (*)();

}  // namespace vpc
