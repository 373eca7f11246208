#include "apply/form_closing.h"

#include "apply/application_file.h"
#include "apply/form.h"
#include "apply/form_texts.h"
#include "apply/logo_planar.h"
#include "apply/planar_screen.h"
#include "apply/text_shadowed.h"

namespace apply {

using namespace vk;

namespace {

void say(uint16_t y, const CountedString& text) {
  draw_text_shadowed(12, y, 240, 1, text);
}
void say(uint16_t y, std::string_view text) {
  say(y, CountedString::from(text));
}

}  // namespace

void draw_closing_screen() {
  // The random sequence runs on, so this backdrop differs from the form's.
  fill_noise();
  draw_logo_planar(20, 20);

  CountedString file_line = CountedString::from("the file \"");
  file_line.append(file_stem(form_answers.handle));
  file_line.append(".APP\".");
  CountedString phone_line = CountedString::from("Phone is: ");
  phone_line.append(kHomeBoardNumber);
  CountedString email_line = CountedString::from("email to ");
  email_line.append(kGroupEmail);
  email_line.append(" ");

  say(160, "Thanks... now you must send us");
  say(170, file_line);
  say(190, "If you live in argentina");
  say(200, "(or you are a rich man)");
  say(210, "then call to mlox and");
  say(220, "upload it.");
  say(230, phone_line);
  say(250, "If you are poor and live ");
  say(260, "outside then send it via ");
  say(270, email_line);
  say(320, "     Press any key to quit...");
}

}  // namespace apply
