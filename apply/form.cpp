/*
 * Asks the form's questions from one table and then the yes/no questions. run_form_pass walks the
 * table, draws each prompt and stores what edit_line returns in the FormAnswers member that the
 * row's function selects. Both yes/no questions go through ask_yes_no, which leaves its letter in
 * yes_no_answer, so answered_yes speaks for whichever was asked last. ask_to_save needs a finished
 * pass, because its prompt shows the file name made from the handle.
 */
#include "apply/form.h"

#include <array>
#include <string_view>

#include "apply/application_file.h"
#include "apply/line_editor.h"
#include "apply/screen_layout.h"

namespace apply {

using namespace vk;

FormAnswers form_answers;
CountedString yes_no_answer;

namespace {

constexpr int16_t kFieldX = 20;

struct Question {
  std::string_view prompt;  // empty: the question has none (the 2nd and 3rd comment lines)
  uint16_t prompt_y;
  int16_t field_y;
  uint8_t max_len;
  // Selects a member of whatever FormAnswers it is given, so the table itself is tied to no
  // particular object.
  CountedString& (*answer)(FormAnswers&);
};

// Several prompts end in a blank; it belongs to the prompt.
const std::array<Question, 12> kQuestions{{
    {"Enter your handle:", 70, 82, 15, [](FormAnswers& a) -> CountedString& { return a.handle; }},
    {"Enter your name:", 94, 106, 30, [](FormAnswers& a) -> CountedString& { return a.name; }},
    {"Where are you from? (Country):", 118, 130, 13,
     [](FormAnswers& a) -> CountedString& { return a.country; }},
    {"Your phone number: ", 142, 154, 15, [](FormAnswers& a) -> CountedString& { return a.phone; }},
    {"Your data number: ", 166, 178, 15,
     [](FormAnswers& a) -> CountedString& { return a.data_number; }},
    {"Do you have email adress? (which?) ", 190, 202, 30,
     [](FormAnswers& a) -> CountedString& { return a.email; }},
    {"Why do you want to join us?", 214, 226, 30,
     [](FormAnswers& a) -> CountedString& { return a.reason; }},
    {"Your best release?:", 238, 250, 30,
     [](FormAnswers& a) -> CountedString& { return a.best_release; }},
    {"Are you in other group(s)?", 262, 274, 30,
     [](FormAnswers& a) -> CountedString& { return a.groups; }},
    {"Comments:", 286, 298, 30, [](FormAnswers& a) -> CountedString& { return a.comments[0]; }},
    {"", 0, 308, 30, [](FormAnswers& a) -> CountedString& { return a.comments[1]; }},
    {"", 0, 318, 30, [](FormAnswers& a) -> CountedString& { return a.comments[2]; }},
}};

bool is_yes_or_no(const CountedString& answer) {
  if (answer.length != 1) return false;
  const uint8_t c = answer[0];
  return c == 'Y' || c == 'y' || c == 'N' || c == 'n';
}

// Draws the question, then reads one-letter answers at (field_x, y) until one is a yes or
// a no; a wrong letter only empties the field again.
bool ask_yes_no(uint16_t y, const CountedString& question, int16_t field_x) {
  draw_prompt(y, question);
  do {
    yes_no_answer = edit_line(field_x, static_cast<int16_t>(y), 1);
  } while (!is_yes_or_no(yes_no_answer));
  return answered_yes();
}

}  // namespace

void reset_form() {
  form_answers = FormAnswers{};
  yes_no_answer = CountedString{};
}

void run_form_pass() {
  for (const Question& q : kQuestions) {
    if (!q.prompt.empty()) draw_prompt(q.prompt_y, q.prompt);
    // edit_line starts empty and returns at least one character, so a repeated pass replaces the
    // earlier answers, and even the extra comment lines need a character, if only a blank.
    q.answer(form_answers) = edit_line(kFieldX, q.field_y, q.max_len);
  }
}

bool confirm_answers() {
  // The 25 characters from x = 12 end at 212 and their shadow at 216, which leaves the field at
  // 220 clear.
  return ask_yes_no(338, CountedString::from("Is that mess right? (Y/N)"), 220);
}

bool ask_to_save() {
  CountedString question = CountedString::from("Save the info? (");
  question.append(file_stem(form_answers.handle));
  question.append(".APP) (Y/N)");
  // Placed for the longest stem: 16 + 8 + 11 = 35 characters end at 292 and their shadow at 296,
  // just before 300.
  return ask_yes_no(364, question, 300);
}

bool answered_yes() {
  return yes_no_answer.length == 1 && (yes_no_answer[0] == 'Y' || yes_no_answer[0] == 'y');
}

}  // namespace apply
