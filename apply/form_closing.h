#pragma once

namespace apply {

// The screen after the applicant chose to save: a fresh backdrop, the logo and where to
// send the file. The form, title and credit line are covered.
void draw_closing_screen();

}  // namespace apply
