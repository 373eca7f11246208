/*
 * Measures time as performance counter counts since construction, converted with the frequency
 * read once at the start.
 */
#include "host/window/sdl_clock.h"

#include <SDL.h>

#include "host/shared/tick_schedule.h"

namespace host::window {

RealTimeClock::RealTimeClock()
    : start_(SDL_GetPerformanceCounter()), frequency_(SDL_GetPerformanceFrequency()) {}

vpc::Time RealTimeClock::now() const {
  return counts_to_time(SDL_GetPerformanceCounter() - start_, frequency_);
}

}  // namespace host::window
