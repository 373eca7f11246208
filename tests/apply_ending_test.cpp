// How apply ends, on a bare machine: the console line comes after the tick hook is out and
// text mode is back, and every way out leaves text mode and no hook.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "apply/apply_main.h"
#include "pc/machine.h"
#include "tests/support/apply_test_support.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/test_support.h"

namespace {

using apply::apply_main;

namespace fs = std::filesystem;

// ---- what the machine is like when the console line goes out ----

struct ConsoleWrite {
  std::string text;
  bool hook_removed;
  // Taken from the picture's width: scan_out makes a text screen eight pixels wide per character,
  // so 80 characters give 640, while its graphics branch makes four per character, 320 for the
  // same register value.
  bool text_mode;
  size_t open_files;
  std::string file;  // the .APP file's bytes at that moment
};

// Standard output that notes the machine's state at each write.
class WatchingSink : public vpc::OutputSink {
 public:
  // Each call adds one record, so the length of writes also tells in how many pieces the console
  // line went out. Returning the full size reports complete success, and the error argument can
  // stay untouched.
  size_t write(std::span<const uint8_t> bytes, int*) override {
    vpc::Picture p;
    machine->vga().scan_out(&p);
    ConsoleWrite w{std::string(bytes.begin(), bytes.end()),
                   machine->vector(0x1C) == vpc::Machine::kBiosIret, p.width == 640,
                   machine->files().open_files(), dir->read("Zed_2.APP")};
    writes.push_back(std::move(w));
    return bytes.size();
  }
  // Both pointers are filled in after construction, because the machine takes the sink in its own
  // constructor. They must be set before the machine runs, since write dereferences them
  // unchecked.
  vpc::Machine* machine = nullptr;
  const TempDir* dir = nullptr;
  std::vector<ConsoleWrite> writes;
};

TEST(ApplyEnding, TheConsoleLineComesAfterTheHookIsOutAndTextModeIsBack) {
  struct Case {
    const char* what;
    // Keys that follow the form's answers: the confirmation, the save question and, where the
    // answer was yes, one key for the closing screen.
    std::vector<int> tail;
    bool block_the_file;
    int status;
    std::string text_start;
    bool file_written;
  };
  const std::vector<Case> cases = {
      {"saved", {'Y', '\r', 'y', '\r', 'q'}, false, 0, "Info saved!\r\n", true},
      {"not saved", {'Y', '\r', 'N', '\r'}, false, 0, "info NOT saved!\r\n", false},
      {"a file that cannot be created",
       {'Y', '\r', 'Y', '\r', 'q'},
       true,
       5,
       "Runtime error 005 at ",
       false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // A directory already holding the file's name makes the create fail with access denied, DOS
    // error 5.
    if (c.block_the_file) fs::create_directory(dir.path() / "Zed_2.APP");
    TestHost host;
    WatchingSink sink;
    vpc::Machine machine(vpc::MachineConfig{.current_directory = dir.path()}, host, sink);
    sink.machine = &machine;
    sink.dir = &dir;
    KeyFeed feed(answer_keys(kShortAnswers, c.tail));
    feed.attach(host);
    EXPECT_EQ(machine.run(apply_main), c.status) << c.what;
    // An assertion and not an expectation, because the next line indexes the first record. It
    // covers the runtime error report too, which must also arrive in a single write.
    ASSERT_EQ(sink.writes.size(), 1u) << c.what << ": one console line, in one piece";
    const ConsoleWrite& w = sink.writes[0];
    EXPECT_EQ(w.text.substr(0, c.text_start.size()), c.text_start) << c.what;
    EXPECT_TRUE(w.hook_removed) << c.what << ": the tick hook was still in at the console line";
    EXPECT_TRUE(w.text_mode) << c.what << ": the console line came before text mode";
    // The file's bytes were read inside the sink's write, so comparing them here proves that the
    // file was complete and closed before the message appeared, not merely by the end of the run.
    if (c.file_written) {
      EXPECT_EQ(w.open_files, 0u) << c.what << ": the file was not closed yet";
      EXPECT_EQ(w.file, expected_app_file(kShortAnswers)) << c.what << ": the whole file";
    } else if (!c.block_the_file) {
      // The blocked case is left out because there the name does exist, as the directory made
      // above.
      EXPECT_FALSE(fs::exists(dir.path() / "Zed_2.APP")) << c.what;
    }
  }
}

// Standard output that takes nothing, failing with one errno value, and keeps what it was
// asked to write.
class RefusingSink : public vpc::OutputSink {
 public:
  explicit RefusingSink(int error) : error_(error) {}
  // The text is recorded before the refusal, so the test can see what the program tried to say
  // although no byte is ever accepted.
  size_t write(std::span<const uint8_t> bytes, int* error) override {
    attempts.emplace_back(bytes.begin(), bytes.end());
    *error = error_;
    return 0;
  }
  std::vector<std::string> attempts;

 private:
  int error_;
};

// Two attempts are expected in each case: the result line, whose failure picks the exit status,
// then the runtime error report. The report is refused by the same sink, and that second failure
// must not change the status or bring a third attempt.
TEST(ApplyEnding, AConsoleLineThatCannotBeWrittenEndsWithItsRuntimeError) {
  struct Case {
    int error;
    int status;
  };
  const std::vector<Case> cases = {
      {ENOSPC, 101},  // the device took fewer bytes
      {EBADF, 6},     // invalid handle
      {EPIPE, 5},     // a refusal
      {EIO, 160},     // a write fault, a critical device error
  };
  for (const bool save : {false, true}) {
    for (const Case& c : cases) {
      TempDir dir;
      TestHost host;
      RefusingSink sink(c.error);
      vpc::Machine machine(vpc::MachineConfig{.current_directory = dir.path()}, host, sink);
      // The final q is for the closing screen, which comes only after saving; when the answer is N
      // it is a spare key.
      KeyFeed feed(answer_keys(kShortAnswers, {'Y', '\r', save ? 'Y' : 'N', '\r', 'q'}));
      feed.attach(host);
      EXPECT_EQ(machine.run(apply_main), c.status) << c.error << (save ? ", saved" : ", not saved");
      ASSERT_EQ(sink.attempts.size(), 2u) << c.error;
      EXPECT_EQ(sink.attempts[0], save ? "Info saved!\r\n" : "info NOT saved!\r\n");
      char report[32];
      // The padding to three digits turns status 5 into 005, which keeps the text before the
      // address at 21 characters for every status here, the length compared below.
      std::snprintf(report, sizeof report, "Runtime error %03d at ", c.status);
      EXPECT_EQ(sink.attempts[1].substr(0, 21), report) << c.error;
      EXPECT_EQ(machine.vector(0x1C), vpc::Machine::kBiosIret) << c.error;
      if (save) {
        // The file is finished before the console line is tried, so a refused line costs none of
        // its contents.
        EXPECT_EQ(dir.read("Zed_2.APP"), expected_app_file(kShortAnswers));
      }
    }
  }
}

// Fed one key (or the close button) at each wait, to see the state each ending leaves the
// machine in.
TEST(ApplyEnding, EveryEndingLeavesTextModeAndNoHook) {
  constexpr int kClose = KeyFeed::kClose;
  auto with = [](const std::vector<int>& tail) { return answer_keys(kFirstAnswers, tail); };
  struct Case {
    const char* what;
    std::vector<int> events;
    // Sets up the directory before the machine is built; null when the case needs nothing there.
    void (*prepare)(const fs::path&);
    int status;
    bool full_disk = false;
  };
  const std::vector<Case> cases = {
      {"saved", with({'Y', '\r', 'Y', '\r', ' '}), nullptr, 0},
      {"not saved", with({'y', '\r', 'n', '\r'}), nullptr, 0},
      {"closed on the form", {'Z', kClose}, nullptr, 0},
      {"closed on the closing screen", with({'Y', '\r', 'Y', '\r', kClose}), nullptr, 0},
      {"create refused", with({'Y', '\r', 'Y', '\r', ' '}),
       [](const fs::path& d) { fs::create_directory(d / "Zed_2.APP"); }, 5},
      {"disk full", with({'Y', '\r', 'Y', '\r', ' '}), nullptr, 101, true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.prepare != nullptr) c.prepare(dir.path());
    // Built in every round but handed over only in the disk full case. It is declared ahead of the
    // machine so that it outlives it.
    FailingFileSystem full_disk(FailingFileSystem::Call::kWrite, ENOSPC);
    TestPc pc(vpc::MachineConfig{.current_directory = dir.path(),
                                 .file_system = c.full_disk ? &full_disk : nullptr});
    KeyFeed feed(c.events);
    feed.attach(pc.host);
    EXPECT_EQ(pc.run(apply_main), c.status) << c.what;
    // Shows that the program got as far as the last event. In the create refused and disk full
    // cases this means the closing screen's key is taken before the run stops with its error.
    EXPECT_TRUE(feed.all_taken()) << c.what;
    const vpc::Picture p = pc.picture();
    EXPECT_EQ(p.width, 640) << c.what << ": not back in 80x25 text mode";
    EXPECT_EQ(pc.machine->vector(0x1C), vpc::Machine::kBiosIret) << c.what;
  }
}

}  // namespace
