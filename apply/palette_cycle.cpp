/*
 * Animates the red bands by rewriting palette entries from the timer interrupt while its handler
 * is installed.
 */
#include "apply/palette_cycle.h"

#include "common/palette.h"

namespace apply {

using namespace vk;

uint8_t cycle_phase = 0;
FarPtr previous_tick_handler{};

void palette_cycle_tick() {
  // The handler keeps nothing of the interrupted code's: it owns cycle_phase alone.
  cycle_phase = static_cast<uint8_t>(cycle_phase + 4);
  // Restarts at 1, not 0, so that the loops below leave entry 0 alone: 124 + 4 = 128 becomes 1.
  if (cycle_phase > 127) cycle_phase = 1;
  for (unsigned i = cycle_phase; i <= 127; ++i)
    set_dac_entry(static_cast<uint8_t>(i), static_cast<uint8_t>((i - cycle_phase) / 2), 0, 0);
  // Carries the ramp on across the wrap: at phase 5, entries 127 and 1 both get 61 and entry 4
  // gets 63.
  for (unsigned i = 1; i < cycle_phase; ++i)
    set_dac_entry(static_cast<uint8_t>(i), static_cast<uint8_t>((127 - cycle_phase + i) / 2), 0, 0);
  call_interrupt_handler(previous_tick_handler);
}

// A second install without a remove would save this handler as its own predecessor, and the tick
// would chain to itself.
void install_palette_cycling() {
  previous_tick_handler = dos_get_vector(kTimerTickVector);
  dos_set_vector(kTimerTickVector, far_address_of(palette_cycle_tick));
}

void remove_palette_cycling() {
  dos_set_vector(kTimerTickVector, previous_tick_handler);
}

void reset_palette_cycling() {
  cycle_phase = 0;
  previous_tick_handler = FarPtr{};
}

}  // namespace apply
