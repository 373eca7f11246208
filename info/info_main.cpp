#include "info/info_main.h"

#include "common/palette.h"
#include "common/pc.h"
#include "common/program_start.h"

// Until the viewer is built: its screen and palette, then back to text mode at Esc.
void info_main() {
  begin_program();
  set_video_mode(0x13);
  palette_ramp(0, 255, 0, 0, 0, 40, 40, 63);
  while (port_in8(0x60) != 0x01) {
  }
  set_video_mode(0x03);
  dos_exit(0);
}
