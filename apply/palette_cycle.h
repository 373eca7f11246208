#pragma once
#include <cstdint>

#include "common/pc.h"

// The timer-tick handler that keeps the backdrop's red bands moving: at every tick it
// rewrites palette entries 1..127 as a sawtooth that has moved 4 entries on, then chains
// to the handler it replaced.

namespace apply {

// 0 at program start, then 1..127: where the sawtooth starts. Only the handler touches it.
extern uint8_t cycle_phase;
// The interrupt 1Ch vector found before palette_cycle_tick was installed.
extern vk::FarPtr previous_tick_handler;

// Interrupt 1Ch handler; never called by the program itself.
void palette_cycle_tick();

// Saves vector 1Ch into previous_tick_handler and installs palette_cycle_tick.
void install_palette_cycling();
// Puts previous_tick_handler back into vector 1Ch.
void remove_palette_cycling();
// The state of a fresh start.
void reset_palette_cycling();

}  // namespace apply
