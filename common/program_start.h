#pragma once

namespace vk {

// What the DOS loader gives every program: the shared routines' static state as at a
// fresh start (rand_seed 0). Each program's entry calls this first, so that a program run
// again in the same host process starts exactly as a fresh one.
void begin_program();

}  // namespace vk
