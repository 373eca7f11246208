#include "apply/apply_main.h"

#include <string_view>

#include "apply/application_file.h"
#include "apply/form.h"
#include "apply/form_closing.h"
#include "apply/form_texts.h"
#include "apply/logo_planar.h"
#include "apply/palette_cycle.h"
#include "apply/planar_screen.h"
#include "apply/screen_layout.h"
#include "apply/text_shadowed.h"
#include "common/dos_lines.h"
#include "common/fatal_error.h"
#include "common/palette.h"
#include "common/pc.h"
#include "common/program_start.h"

namespace apply {

using namespace vk;

namespace {

constexpr uint8_t kTitleColour = 200;
// Where the console line is written, as an error report names it.
constexpr FarPtr kConsoleLineAt{0x0000, 0x02B1};

// True while the closing screen waits for its key: from then on the answers are to be
// saved, whatever ends the wait.
bool awaiting_quit_key = false;

// The timer hook must never outlive the program, and the console must be readable again.
void restore_machine() {
  remove_palette_cycling();
  set_video_mode(kTextMode80x25);
}

[[noreturn]] void end_program(bool saved) {
  clear_exit_procedure();
  restore_machine();
  // A console that cannot take the line is an output error, as for any other write.
  write_line_or_stop(kStandardOutput, saved ? "Info saved!" : "info NOT saved!", kConsoleLineAt,
                     kConsoleLineAt);
  dos_exit(0);
}

// Ctrl-Break, which is also what closing the window sends. On the closing screen it
// counts as the awaited key, so the confirmed answers are still written; anywhere else
// the program leaves without a file.
void on_break() {
  if (awaiting_quit_key) {
    store_key(0, 0);
    return;
  }
  end_program(false);
}

void start_up() {
  enter_planar_mode();
  install_palette_cycling();
  set_exit_procedure(restore_machine);
  dos_set_vector(kCtrlBreakVector, far_address_of(on_break));
  palette_ramp(128, 255, 10, 10, 10, 40, 63, 63);
  palette_ramp(0, 127, 0, 0, 0, 63, 0, 0);
  fill_noise();
  draw_logo_planar(kLogoX, kLogoY);
  draw_text_shadowed(kTextColumn, 5, kTitleColour, 1, CountedString::from("Apply for..."));
  draw_text_shadowed(40, 380, kTitleColour, 1, CountedString::from(kCreditLine));
}

}  // namespace

void apply_main() {
  begin_program();
  reset_palette_cycling();
  reset_form();
  awaiting_quit_key = false;

  start_up();
  do {
    run_form_pass();
  } while (!confirm_answers());

  if (ask_to_save()) {
    draw_closing_screen();
    awaiting_quit_key = true;
    read_key();
    write_application_file(form_answers);
  }
  end_program(answered_yes());
}

}  // namespace apply
