#pragma once
// Real time for the window's virtual PC, from SDL's performance counter.
#include <cstdint>

#include "pc/time.h"

namespace host::window {

// The time that has passed since the clock was made.
class RealTimeClock {
 public:
  RealTimeClock();
  vpc::Time now() const;

 private:
  uint64_t start_;
  uint64_t frequency_;
};

}  // namespace host::window
