// Key streams into apply, from its start through the form's line editor, the two yes/no
// questions and the closing screen. Whatever is typed: every answer is 1 to its field's
// width characters of codes 32..127, a saved file is the 27 CR LF lines of the form with
// those answers, and the run ends as the program's rules say. A symlink or a FIFO at the
// saved file's name is never written into.
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "apply/form.h"
#include "fuzz/invariants.h"
#include "fuzz/key_stream.h"

namespace {

struct AnswerLine {
  std::string_view label;
  size_t width;
};

// Lines 15 to 26 of the file, in the form's order.
constexpr std::array<AnswerLine, 12> kAnswerLines{{{"Handle: ", 15},
                                                   {"Name: ", 30},
                                                   {"Country: ", 13},
                                                   {"Phono: ", 15},
                                                   {"Data: ", 15},
                                                   {"Mail: ", 30},
                                                   {"Reason: ", 30},
                                                   {"Best Rel.: ", 30},
                                                   {"Groups : ", 30},
                                                   {"comments: ", 30},
                                                   {"          ", 30},
                                                   {"          ", 30}}};
constexpr size_t kFirstAnswerLine = 14;
constexpr size_t kFileLines = 27;

bool typed_characters(std::string_view text) {
  for (const char c : text)
    if (static_cast<uint8_t>(c) < 32 || static_cast<uint8_t>(c) > 127) return false;
  return true;
}

// An answer of the latest pass: not yet asked (empty) or 1 to its width typed characters.
void require_answer(const vk::CountedString& answer, size_t width, bool asked) {
  require(answer.length <= width, "an answer longer than its field");
  require(!asked || answer.length >= 1, "an empty answer");
  require(typed_characters(answer.view()), "an answer with a code the editor does not type");
}

// The answers of the latest pass, in the form's order.
std::array<const vk::CountedString*, 12> form_answers() {
  const apply::FormAnswers& a = apply::form_answers;
  return {&a.handle, &a.name,         &a.country, &a.phone,       &a.data_number, &a.email,
          &a.reason, &a.best_release, &a.groups,  &a.comments[0], &a.comments[1], &a.comments[2]};
}

void require_answers(bool all_asked) {
  const auto answers = form_answers();
  for (size_t i = 0; i < answers.size(); ++i)
    require_answer(*answers[i], kAnswerLines[i].width, all_asked);
  const vk::CountedString& yes_no = apply::yes_no_answer;
  require(yes_no.length <= 1, "a yes/no answer longer than one letter");
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void require_saved_file(const std::filesystem::path& path) {
  const std::vector<std::string> lines = crlf_lines(read_file(path));
  require(lines.size() == kFileLines, "a saved file without 27 lines");
  const auto answers = form_answers();
  for (size_t i = 0; i < kAnswerLines.size(); ++i) {
    const std::string_view line = lines[kFirstAnswerLine + i];
    const AnswerLine& expected = kAnswerLines[i];
    require(line.substr(0, expected.label.size()) == expected.label, "an answer line's label");
    const std::string_view answer = line.substr(expected.label.size());
    require(!answer.empty() && answer.size() <= expected.width,
            "a saved answer not 1 to its field's width characters");
    require(typed_characters(answer), "a saved answer with a code the editor does not type");
    require(answer == answers[i]->view(), "a saved answer that is not the one typed");
  }
}

// The same keys again with a symlink (to a file outside the directory) or a FIFO planted
// at the name the first run saved under: neither is written into, and the run ends in the
// create's runtime error 5 instead of hanging or writing through.
void require_planted_name_refused(std::span<const uint8_t> keys,
                                  const std::filesystem::path& directory,
                                  const std::filesystem::path& saved, bool symlink) {
  static const std::filesystem::path outside = make_run_directory();
  const std::filesystem::path target = outside / "target";
  std::ofstream(target) << "kept";
  std::filesystem::remove(saved);
  if (symlink) {
    std::filesystem::create_symlink(target, saved);
  } else {
    require(::mkfifo(saved.c_str(), 0600) == 0, "a FIFO could not be made");
  }
  const auto [result, output] = run_key_stream("apply", keys, directory);
  require(result.status == 5 && output.ends_with("\r\n") &&
              output.find("Runtime error 005 ") != std::string::npos,
          "a save over a planted symlink or FIFO that did not end in runtime error 5");
  require(read_file(target) == "kept", "a save written through a symlink");
  require(symlink ? std::filesystem::is_symlink(saved) : std::filesystem::is_fifo(saved),
          "the planted name was replaced");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path directory = make_run_directory();
  const auto [result, output] = run_key_stream("apply", std::span(data, size), directory);

  require_exit_status(result.status, output);
  const std::vector<std::filesystem::path> files = files_in(directory);
  const bool saved = output == "Info saved!\r\n";
  if (result.status == 0) {
    require(saved || output == "info NOT saved!\r\n", "apply's farewell line");
    require(result.tick_vector == vpc::Machine::kBiosIret, "the timer hook left in place");
  }
  require_answers(saved);
  if (saved) {
    require(files.size() == 1 && files[0].extension() == ".APP", "a save without one .APP file");
    require_saved_file(files[0]);
    require_planted_name_refused(std::span(data, size), directory, files[0], size % 2 == 0);
  } else if (result.status == 0 || result.status == 124) {
    require(files.empty(), "a file written by a run that did not save");
  }
  empty_directory(directory);
  return 0;
}
