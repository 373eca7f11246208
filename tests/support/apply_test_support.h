#pragma once
// What apply's tests share: sets of answers to the form, the ways to type them, and the
// application file they must give.
#include <string>
#include <vector>

// Twelve answers, in the order the form asks them: handle, name, country, phone, data
// number, e-mail, reason, best release, groups and three lines of comments.
using Answers = std::vector<std::string>;

// Short answers, for runs where only the flow matters. The handle gives Zed_2.APP.
extern const Answers kShortAnswers;
// A whole application, and a second one as typed after a no at the confirmation.
extern const Answers kFirstAnswers;
extern const Answers kSecondAnswers;

// The same answers with another handle.
Answers with_handle(Answers answers, const std::string& handle);

// The headless script that types each answer and Enter.
std::string type_answers(const Answers& answers);

// The character codes of the answers for a bare PC, each followed by Enter (13), and then
// the codes of `then`.
std::vector<int> answer_keys(const Answers& answers, const std::vector<int>& then = {});

// The .APP file these answers must give, byte for byte, built from the file's layout.
std::string expected_app_file(const Answers& answers);
