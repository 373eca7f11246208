#include "info/info_main.h"

#include <cstring>
#include <string_view>

#include "common/dos_lines.h"
#include "common/fatal_error.h"
#include "common/logo.h"
#include "common/palette.h"
#include "common/pc.h"
#include "common/program_start.h"
#include "info/page_buffers.h"
#include "info/page_turn.h"
#include "info/pages.h"

namespace info {

using namespace vk;

namespace {

constexpr uint8_t kRightArrow = 77;
constexpr uint8_t kLeftArrow = 75;
constexpr uint8_t kEsc = 1;
constexpr uint8_t kFirstIgnored = 90;  // release codes and the E0h prefix are all above
// Where each farewell line is written in the program, as an error report names it.
constexpr FarPtr kFarewellSite{0x0000, 0x01F6};
constexpr FarPtr kCreditsSite{0x0000, 0x0213};

constexpr std::string_view kFarewell = "..::vorkelan 98::..  kicking asess in 1998!";
constexpr std::string_view kCredits = "info viewer coded by Pampero of vorkelan, Argentina 1998";

int16_t current_page = 1;

// One line and CR LF to standard output; a write that fails ends the program with the
// error number DOS reports, or with 101 when the device took fewer bytes.
void write_line(std::string_view text, FarPtr site) {
  write_line_or_stop(kStandardOutput, text, site, site);
}

[[noreturn]] void end_program() {
  set_video_mode(kTextMode80x25);
  write_line(kFarewell, kFarewellSite);
  write_line(kCredits, kCreditsSite);
  release_page_buffers();
  dos_exit(0);
}

// Ctrl-Break, which is what closing the window sends: leave as Esc does.
void on_break() {
  end_program();
}

// Composes the page on screen and its neighbour, animates between them and shows the
// neighbour still, as the animation brought it in.
void turn_to(int16_t next, void (*animate)()) {
  render_page(static_cast<uint8_t>(current_page), page_from);
  render_page(static_cast<uint8_t>(next), page_to);
  animate();
  std::memcpy(work_buffer, page_to, kPageBytes);
  present_work();
  current_page = next;
}

}  // namespace

int shown_page() {
  return current_page;
}

void info_main() {
  begin_program();
  current_page = 1;

  set_video_mode(kGraphicsMode320x200);
  obtain_page_buffers();
  dos_set_vector(kCtrlBreakVector, far_address_of(on_break));
  std::memcpy(logo_copy, logo_image(), kLogoWidth * kLogoHeight);
  palette_ramp(0, 255, 0, 0, 0, 40, 40, 63);
  render_page(1, page_from);
  current_page = 1;
  present_work();

  // Port 60h holds the last byte the keyboard sent; every step samples it afresh.
  for (;;) {
    while (in8(kKeyboardDataPort) >= kFirstIgnored) {
    }
    if (in8(kKeyboardDataPort) == kRightArrow && current_page < kPageCount)
      turn_to(static_cast<int16_t>(current_page + 1), turn_forward);
    if (in8(kKeyboardDataPort) == kLeftArrow && current_page > 1)
      turn_to(static_cast<int16_t>(current_page - 1), turn_backward);
    if (in8(kKeyboardDataPort) == kEsc) break;
  }
  end_program();
}

}  // namespace info
