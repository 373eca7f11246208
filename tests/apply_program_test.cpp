// The whole of apply, run headless from a script: what it writes, what it prints, how it
// ends, and what the window's close button does at each stage.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "apply/apply_main.h"
#include "pc/machine.h"
#include "tests/support/apply_test_support.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/test_support.h"

namespace {

using apply::apply_main;

namespace fs = std::filesystem;

// A yes/no answer typed, and Enter.
std::string answer(const std::string& letter) {
  return type_answers({letter});
}

// Returns bare names, subdirectories included, in whatever order directory_iterator yields them.
// That order is unspecified, so comparing the result with a literal list is dependable for at most
// one entry, as the tests here do.
std::vector<std::string> files_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  return names;
}

// The run works in the test's own TempDir, so a file saved by one run can't be mistaken for the
// output of another.
HeadlessRun run_in(const TempDir& dir, const std::string& script) {
  return run_script(apply_main, script, headless_in(dir.path()));
}

// Uses EXPECT, not ASSERT, so one failed condition doesn't hide the others. A first_line_left of 0
// means the script was used up, so a script passed through here must not hold lines beyond the
// point where the program ends.
void expect_clean_end(const HeadlessRun& run, const char* what) {
  EXPECT_EQ(run.result.tick_vector, vpc::Machine::kBiosIret) << what << ": the tick hook stayed";
  EXPECT_FALSE(run.result.timed_out) << what;
  EXPECT_EQ(run.result.first_line_left, 0) << what << ": the program ended before the script";
}

TEST(ApplyProgram, AConfirmedApplicationIsSavedAfterTheLastKey) {
  TempDir dir;
  // Mixes a small y at the confirmation with a capital Y at the save question. The Space is the
  // key that leaves the closing screen.
  const HeadlessRun run =
      run_in(dir, type_answers(kFirstAnswers) + answer("y") + answer("Y") + "wait 5\nkey Space\n");
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.output, "Info saved!\r\n");
  // Comparing the whole listing, not just looking for the name, also catches a stray second file.
  EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"Zed_2.APP"});
  EXPECT_EQ(dir.read("Zed_2.APP"), expected_app_file(kFirstAnswers));
  EXPECT_EQ(run.result.open_files, 0u);
  expect_clean_end(run, "saved");
}

TEST(ApplyProgram, NoFileUntilTheKeyOnTheClosingScreen) {
  TempDir dir;
  // With no key after the second Y, the run can't finish by itself. A timeout is the expected
  // result, so expect_clean_end, which forbids one, isn't called.
  const HeadlessRun run = run_in(dir, type_answers(kFirstAnswers) + answer("Y") + answer("Y"));
  EXPECT_TRUE(run.result.timed_out) << "the closing screen waits for its key";
  EXPECT_TRUE(files_in(dir.path()).empty());
  EXPECT_EQ(run.output, "");
}

TEST(ApplyProgram, NoAtTheConfirmationAsksEverythingAgain) {
  TempDir dir;
  // The shot sits between the "n" and the second set of answers, so it catches the form just after
  // the restart. The closing key is Enter here, where the first test used Space.
  const std::string script = type_answers(kFirstAnswers) + answer("n") +
                             "wait 1\nshot again.png\n" + type_answers(kSecondAnswers) +
                             answer("Y") + answer("y") + "key Enter\n";
  const HeadlessRun run = run_in(dir, script);
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.output, "Info saved!\r\n");
  // The second handle's file stands alone, which shows that the rejected first set of answers was
  // never written.
  EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"blue_sky.APP"});
  EXPECT_EQ(dir.read("blue_sky.APP"), expected_app_file(kSecondAnswers));
  expect_clean_end(run, "restarted");

  // Back at the handle: its field is empty again, the earlier name is still on show in
  // the finished colours, and so is the "n".
  ASSERT_EQ(run.shots.count("again.png"), 1u);
  const vpc::Picture& p = run.shots.at("again.png");
  // Fifteen cells of 8 pixels cover x 20 to 139. The empty field's colour falls by 5 a row, from
  // 180 at y 82 to 145 at y 89.
  for (int x = 20; x < 20 + 15 * 8; ++x)
    for (int b = 0; b < 8; ++b)
      ASSERT_EQ(pixel(p, x, 82 + b), 180 - 5 * b)
          << "handle field at (" << x << ", " << 82 + b << ")";
  // "Z" of "Zed Zedowski": its top row is ink, in entry 124.
  int finished_ink = 0;
  for (int x = 20; x < 28; ++x) finished_ink += pixel(p, x, 106) == 124;
  EXPECT_GT(finished_ink, 4) << "the earlier name stays until its question comes up";
  // Counts the pixels in one 8 by 8 cell that have their row's finished ink colour, 124 in the top
  // row down to 103 in the last. A threshold is enough to show a letter without fixing its exact
  // shape.
  int letter_ink = 0;
  for (int x = 220; x < 228; ++x)
    for (int b = 0; b < 8; ++b) letter_ink += pixel(p, x, 338 + b) == 124 - 3 * b;
  EXPECT_GT(letter_ink, 5) << "the earlier confirmation letter stays";
}

TEST(ApplyProgram, YesNoQuestionsTakeOnlyTheFourLetters) {
  struct Case {
    std::vector<std::string> confirmation;
    std::vector<std::string> save;
    bool saved;
  };
  const std::vector<Case> cases = {
      {{"Y"}, {"y"}, true},
      {{"y"}, {"Y"}, true},
      {{"x", " ", "1", "?", "Y"}, {"q", "0", "j", "y"}, true},
      {{"y"}, {"n"}, false},
      {{"Y"}, {"k", "N"}, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string script = type_answers(kFirstAnswers);
    // The last letter of each list is the accepted one and those before it must be refused. In the
    // third case x, space, 1 and ? leave the question standing until Y.
    for (const std::string& letter : c.confirmation) script += answer(letter);
    script += "wait 1\nshot save-question.png\n";
    for (const std::string& letter : c.save) script += answer(letter);
    // After a no there is no closing screen to leave, so a key line would remain unread and fail
    // the first_line_left check.
    if (c.saved) script += "key x\n";
    const std::string what = c.confirmation.back() + "/" + c.save.back();
    const HeadlessRun run = run_in(dir, script);
    EXPECT_EQ(run.result.status, 0) << what;
    expect_clean_end(run, what.c_str());
    if (c.saved) {
      EXPECT_EQ(run.output, "Info saved!\r\n") << what;
      EXPECT_EQ(dir.read("Zed_2.APP"), expected_app_file(kFirstAnswers)) << what;
    } else {
      EXPECT_EQ(run.output, "info NOT saved!\r\n") << what;
      EXPECT_TRUE(files_in(dir.path()).empty()) << what;
    }
    // A wrong letter empties the one-cell field again; at the save question the field is
    // still empty, the confirmation's field shows its accepted letter.
    const vpc::Picture& p = run.shots.at("save-question.png");
    // The save question's field is the cell at x 300 to 307, y 364 to 371. The shot comes before
    // any save letter, so an exact empty gradient is expected.
    for (int b = 0; b < 8; ++b)
      for (int a = 0; a < 8; ++a) ASSERT_EQ(pixel(p, 300 + a, 364 + b), 180 - 5 * b) << what;
  }
}

TEST(ApplyProgram, ClosingTheWindowSavesOnlyOnTheClosingScreen) {
  struct Case {
    const char* where;
    std::string before_close;
    bool saved;
  };
  const std::string form = type_answers(kFirstAnswers);
  const std::vector<Case> cases = {
      {"at the first question", "", false},
      {"halfway through typing the name", "type Zed_2\nkey Enter\ntype Zed Ze\n", false},
      {"at the confirmation", form, false},
      {"at the confirmation after a wrong letter", form + answer("x"), false},
      // The confirmation's Y is the last yes/no answer here, and still nothing is saved.
      {"at the save question", form + answer("Y"), false},
      {"after a no at the confirmation", form + answer("N") + "type Zed\n", false},
      {"on the closing screen", form + answer("Y") + answer("Y") + "wait 3\n", true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // The close is the script's last line, so what happened before it alone decides between saving
    // and not saving.
    const HeadlessRun run = run_in(dir, c.before_close + "close\n");
    EXPECT_EQ(run.result.status, 0) << c.where;
    expect_clean_end(run, c.where);
    if (c.saved) {
      EXPECT_EQ(run.output, "Info saved!\r\n") << c.where;
      EXPECT_EQ(dir.read("Zed_2.APP"), expected_app_file(kFirstAnswers)) << c.where;
    } else {
      EXPECT_EQ(run.output, "info NOT saved!\r\n") << c.where;
      EXPECT_TRUE(files_in(dir.path()).empty()) << c.where;
    }
  }
}

// "Runtime error NNN at SSSS:OOOO." and CR LF, and nothing else, with the tick hook out.
void expect_only_the_report(const HeadlessRun& run, int status, const std::string& what) {
  char start[32];
  // Pads the status to three digits: 5 gives "Runtime error 005 at ", 21 characters, which fits
  // the buffer with its terminator.
  std::snprintf(start, sizeof start, "Runtime error %03d at ", status);
  const std::string report = start;
  EXPECT_EQ(run.result.status, status) << what;
  // The 12 are nine for SSSS:OOOO, one for the full stop and two for CR LF, so status 5 needs 33
  // characters. This is an ASSERT because the substr and location[4] below rely on that length.
  ASSERT_EQ(run.output.size(), report.size() + 12) << what << ": " << run.output;
  EXPECT_EQ(run.output.substr(0, report.size()), report) << what;
  const std::string location = run.output.substr(report.size(), 9);
  // The address itself isn't fixed by the test, just its form: capital hex digits with a colon at
  // index 4.
  EXPECT_EQ(location.find_first_not_of("0123456789ABCDEF:"), std::string::npos) << location;
  EXPECT_EQ(location[4], ':') << location;
  EXPECT_EQ(run.output.substr(report.size() + 9), ".\r\n") << what;
  EXPECT_EQ(run.result.tick_vector, vpc::Machine::kBiosIret) << what;
}

// The form filled in and saved. (A function: the answers are another file's globals.)
std::string saving() {
  return type_answers(kFirstAnswers) + answer("Y") + answer("Y") + "key Enter\n";
}

TEST(ApplyProgram, AFileThatCannotBeCreatedEndsWithARuntimeError) {
  TempDir dir;
  // A directory already holding the output's name makes creating the file fail.
  fs::create_directory(dir.path() / "Zed_2.APP");
  expect_only_the_report(run_in(dir, saving()), 5, "a directory named Zed_2.APP");
}

TEST(ApplyProgram, AFullDiskEndsWithARuntimeError) {
  FullFileSystem full;
  // Where the full file system can't be mounted, the test is skipped with the reason instead of
  // failing.
  if (!full.mounted()) GTEST_SKIP() << full.why_not();
  expect_only_the_report(run_script(apply_main, saving(), headless_in(full.path())), 101,
                         "a disk that is full");
  // The file exists but is empty: creating it worked, and the error came from storing its
  // contents.
  EXPECT_EQ(fs::file_size(full.path() / "Zed_2.APP"), 0u);
}

}  // namespace
