/*
 * Turns one list of answers into both the input of an apply run and the file expected from it. The
 * input comes as a headless script or as key codes, with Enter after each answer. The expected
 * file is assembled from literal text, the banner asset and the answers in form order.
 */
#include "tests/support/apply_test_support.h"

#include <stdexcept>

#include "assets/assets.h"

const Answers kShortAnswers = {"Zed_2", "Zed", "AR", "1", "2", "z@z",
                               "fun",   "x",   "no", "a", "b", "c"};
const Answers kFirstAnswers = {"Zed_2",    "Zed Zedowski", "Argentina", "555-0101",
                               "555-0102", "zed@bbs.ar",   "for fame",  "Tango 98",
                               "none",     "hola",         "que tal",   "chau"};
const Answers kSecondAnswers = {
    "blue.sky 42", "Ana Sky", "Uruguay", "(02) 555 77", "none yet", "ana@adinet.com.uy",
    "pixels",      "Milonga", "Pulse",   "one",         "  ",       "3"};

Answers with_handle(Answers answers, const std::string& handle) {
  answers.at(0) = handle;
  return answers;
}

std::string type_answers(const Answers& answers) {
  std::string script;
  for (const std::string& a : answers) script += "type " + a + "\nkey Enter\n";
  return script;
}

std::vector<int> answer_keys(const Answers& answers, const std::vector<int>& then) {
  std::vector<int> keys;
  for (const std::string& a : answers) {
    // Through unsigned char, so that a code above 127 does not become a negative key.
    for (const char c : a) keys.push_back(static_cast<unsigned char>(c));
    keys.push_back('\r');
  }
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}

std::string expected_app_file(const Answers& a) {
  // The label loop below indexes twelve answers unchecked, so any other count stops here.
  if (a.size() != 12) throw std::invalid_argument("the form has twelve answers");
  std::string file = std::string(78, '\xC4') + "\r\n";
  // The banner is read as nine rows of 78 bytes without line ends: row 2 starts at offset 156.
  for (int line = 0; line < 9; ++line)
    file += std::string(reinterpret_cast<const char*>(assets::banner_art) + line * 78, 78) + "\r\n";
  // Also 78 wide: 15 characters up to the first run, 9, 11 for the tag and 43.
  file += "\xC4\xC4 Vorkelan 98 " + std::string(9, '\xC4') + "=[APPLY!]=-" +
          std::string(43, '\xC4') + "\r\n";
  file += "Vorkelan Apply form\r\n~~~ ~~~~~ ~~~~~ ~~~~\r\n" + std::string(80, '-') + "\r\n";
  const char* labels[] = {
      "Handle: ", "Name: ",      "Country: ", "Phono: ",    "Data: ",     "Mail: ",
      "Reason: ", "Best Rel.: ", "Groups : ", "comments: ", "          ", "          "};
  for (size_t i = 0; i < 12; ++i) file += labels[i] + a[i] + "\r\n";
  return file + std::string(80, '-') + "\r\n";
}
