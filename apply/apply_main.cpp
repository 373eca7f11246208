#include "apply/apply_main.h"

#include "apply/palette_cycle.h"
#include "apply/planar_screen.h"
#include "common/palette.h"
#include "common/pc.h"
#include "common/program_start.h"

namespace {

void teardown() {
  remove_palette_cycling();
  set_video_mode(0x03);
}

// Ctrl-Break, which is what closing the window sends: leave as at the end.
void on_break() {
  teardown();
  dos_exit(0);
}

}  // namespace

void apply_main() {
  begin_program();
  reset_palette_cycling();

  enter_planar_mode();
  install_palette_cycling();
  dos_set_vector(kCtrlBreakVector, far_address_of(on_break));
  palette_ramp(128, 255, 10, 10, 10, 40, 63, 63);
  palette_ramp(0, 127, 0, 0, 0, 63, 0, 0);
  fill_noise();

  read_key();
  teardown();
  dos_exit(0);
}
