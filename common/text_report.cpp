/*
 * Sends each drawn string to a port as one record: an 8-byte header, words low byte first, then
 * the characters.
 */
#include "common/text_report.h"

#include "common/pc.h"

namespace vk {

void report_text_run(uint16_t x, uint16_t y, uint8_t colour, uint8_t step, uint8_t flags,
                     const CountedString& text) {
  if (text.length == 0) return;
  // The record whole, header and characters, in one string output.
  uint8_t record[8 + 255];
  record[0] = static_cast<uint8_t>(x);
  record[1] = static_cast<uint8_t>(x >> 8);
  record[2] = static_cast<uint8_t>(y);
  record[3] = static_cast<uint8_t>(y >> 8);
  record[4] = colour;
  record[5] = step;
  record[6] = flags;
  record[7] = text.length;
  for (unsigned i = 0; i < text.length; ++i) record[8 + i] = text[i];
  // Only the filled part goes out: 5 characters make 13 bytes, and byte 7 gives the text's length.
  out_bytes8(kScreenTextPort, std::span<const uint8_t>(record, 8u + text.length));
}

}  // namespace vk
