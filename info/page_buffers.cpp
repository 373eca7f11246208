/*
 * Owns the viewer's four picture blocks and the steps that finish and show a canvas. The drawing
 * and copying functions use the pointers directly, so obtain_page_buffers has to run before them.
 * A page is cleared, drawn on and then given its backdrop, in that order, because 0 marks an
 * undrawn pixel.
 */
#include "info/page_buffers.h"

#include <cstring>

#include "common/fatal_error.h"
#include "common/logo.h"
#include "common/pc.h"
#include "common/random.h"

namespace info {

using namespace vk;

uint8_t* work_buffer = nullptr;
uint8_t* page_from = nullptr;
uint8_t* page_to = nullptr;
uint8_t* logo_copy = nullptr;

namespace {

constexpr uint8_t kHeapOverflow = 203;
constexpr uint16_t kLogoLeft = 50;
constexpr uint16_t kLogoTop = 5;

// Where each request for a block stands in the program, as the error report names it.
constexpr FarPtr kWorkBufferSite{0x0000, 0x0047};
constexpr FarPtr kPageFromSite{0x0000, 0x005B};
constexpr FarPtr kPageToSite{0x0000, 0x006F};
constexpr FarPtr kLogoCopySite{0x0000, 0x0083};

uint8_t* obtain_block(uint32_t bytes, FarPtr site) {
  uint8_t* block = dos_allocate(bytes);
  if (block == nullptr) fatal_error(kHeapOverflow, site);
  return block;
}

}  // namespace

void obtain_page_buffers() {
  // Each pointer stays null until its own request has succeeded.
  work_buffer = page_from = page_to = logo_copy = nullptr;
  work_buffer = obtain_block(kPageBytes, kWorkBufferSite);
  page_from = obtain_block(kPageBytes, kPageFromSite);
  page_to = obtain_block(kPageBytes, kPageToSite);
  logo_copy = obtain_block(kLogoWidth * kLogoHeight, kLogoCopySite);
}

void release_page_buffers() {
  dos_release(work_buffer);
  dos_release(page_from);
  dos_release(page_to);
  dos_release(logo_copy);
  work_buffer = page_from = page_to = logo_copy = nullptr;
}

void clear_work() {
  std::memset(work_buffer, 0, kPageBytes);
}

void fill_backdrop() {
  uint8_t* pixel = work_buffer;
  for (uint16_t y = 0; y < kPageHeight; ++y) {
    // The two shades add up to 70, so 70 - row_base below gives the other one. Pixel (40, 5) has
    // row_base 25, but 40 falls in the second half of its 64 columns, so its base is 45 and its
    // value 45 to 54.
    const uint8_t row_base = (y % 40u) < 20u ? 25 : 45;
    for (uint16_t x = 0; x < kPageWidth; ++x, ++pixel) {
      if (*pixel != 0) continue;  // drawn: no random number for it
      // Every other 32-pixel band swaps the two shades: a 10 x 10 checkerboard.
      const uint8_t base = (x % 64u) < 32u ? row_base : static_cast<uint8_t>(70 - row_base);
      *pixel = static_cast<uint8_t>(base + random_below(10));
    }
  }
}

void store_page(uint8_t* target) {
  std::memcpy(target, work_buffer, kPageBytes);
}

// The logo is drawn into work_buffer itself, so a copy of the page without it has to be stored
// before this call.
void present_work() {
  for (uint16_t r = 0; r < kLogoHeight; ++r)
    copy_nonzero(logo_copy + r * kLogoWidth, work_buffer + (kLogoTop + r) * kPageWidth + kLogoLeft,
                 kLogoWidth);
  // The last offset is 63996, so the cast to 16 bits below loses nothing, and 64000 divides evenly
  // by 4.
  for (uint32_t offset = 0; offset < kPageBytes; offset += 4) {
    const uint8_t* b = work_buffer + offset;  // four bytes, lowest address lowest
    // Building the value by shifts gives the same number whatever the host's byte order.
    const uint32_t value =
        uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    write32(kDisplaySegment, static_cast<uint16_t>(offset), value);
  }
}

}  // namespace info
