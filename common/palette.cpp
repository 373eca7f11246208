/*
 * Writes VGA palette entries; a ramp works out each colour afresh from its distance to the first,
 * so rounding never accumulates.
 */
#include "common/palette.h"

#include "common/pc.h"

namespace vk {

namespace {

uint8_t interpolate(uint8_t from, uint8_t to, int16_t d, int16_t span) {
  const auto difference = static_cast<int16_t>(to - from);
  // Multiplying first keeps the fraction: 0 to 63 over span 4 gives 63 / 4 = 15 at d = 1.
  const auto product = static_cast<int16_t>(difference * d);  // within +-(63 * 255)
  return static_cast<uint8_t>(from + product / span);         // truncates toward zero
}
}  // namespace

void set_dac_entry(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
  // A caller that already holds interrupts off keeps them off.
  const bool interrupts_were_on = disable_interrupts();
  out8(kDacWriteIndex, index);
  out8(kDacData, r);
  out8(kDacData, g);
  out8(kDacData, b);
  restore_interrupts(interrupts_were_on);
}

void palette_ramp(uint8_t first, uint8_t last, uint8_t r0, uint8_t g0, uint8_t b0, uint8_t r1,
                  uint8_t g1, uint8_t b1) {
  if (first > last) return;
  const auto span = static_cast<int16_t>(last - first);
  // An int, since a uint8_t would wrap after 255 and never end the loop.
  for (int i = first; i <= last; ++i) {
    const auto d = static_cast<int16_t>(i - first);
    set_dac_entry(static_cast<uint8_t>(i), interpolate(r0, r1, d, span),
                  interpolate(g0, g1, d, span), interpolate(b0, b1, d, span));
  }
}

}  // namespace vk
