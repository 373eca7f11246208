/*
 * Repaints the whole screen with the farewell instructions; the file name in them comes from
 * form_answers, so the form must be filled in first, while waiting for the key and writing the
 * file are left to the caller.
 */
#include "apply/form_closing.h"

#include "apply/application_file.h"
#include "apply/form.h"
#include "apply/form_texts.h"
#include "apply/logo_planar.h"
#include "apply/planar_screen.h"
#include "apply/screen_layout.h"

namespace apply {

using namespace vk;

void draw_closing_screen() {
  // The random sequence runs on, so this backdrop differs from the form's.
  fill_noise();
  // Must follow the noise, which would otherwise paint over the logo.
  draw_logo_planar(kLogoX, kLogoY);

  CountedString file_line = CountedString::from("the file \"");
  file_line.append(file_stem(form_answers.handle));
  file_line.append(".APP\".");
  CountedString phone_line = CountedString::from("Phone is: ");
  phone_line.append(kHomeBoardNumber);
  // At its longest this is 9 + 28 + 1 = 38 characters, whose shadow ends at 12 + 304 + 4 = 320,
  // the screen's width.
  CountedString email_line = CountedString::from("email to ");
  email_line.append(kGroupEmail);
  email_line.append(" ");

  draw_prompt(160, "Thanks... now you must send us");
  draw_prompt(170, file_line);
  draw_prompt(190, "If you live in argentina");
  draw_prompt(200, "(or you are a rich man)");
  draw_prompt(210, "then call to mlox and");
  draw_prompt(220, "upload it.");
  draw_prompt(230, phone_line);
  draw_prompt(250, "If you are poor and live ");
  draw_prompt(260, "outside then send it via ");
  draw_prompt(270, email_line);
  draw_prompt(320, "     Press any key to quit...");
}

}  // namespace apply
