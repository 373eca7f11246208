#pragma once
#include "apply/form_answers.h"
#include "common/counted_string.h"

// The questions of the form and the two yes/no questions after it.

namespace apply {

// The answers of the latest form pass.
extern FormAnswers form_answers;
// The last letter given to a yes/no question; after the save question, its answer.
extern vk::CountedString yes_no_answer;

// The state of a fresh start: no answers.
void reset_form();

// Asks the twelve questions in order, each prompt drawn as its question comes up, and
// stores the answers. Draws over what is on the screen without clearing it.
void run_form_pass();

// "Is that mess right?": asked again in place until the answer is Y, y, N or n; true for
// yes.
bool confirm_answers();

// "Save the info? (STEM.APP)": asked again in place until Y, y, N or n; true for yes.
bool ask_to_save();

// Whether yes_no_answer holds Y or y.
bool answered_yes();

}  // namespace apply
