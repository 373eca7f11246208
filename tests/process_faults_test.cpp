// The headless runner as a process: what it refuses on its command line, and how it
// behaves when its standard descriptors are closed, a pipe, a full device or limited.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/apply_test_support.h"
#include "tests/support/spawned_process.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kClosed = SpawnOptions::kClosed;
constexpr int kCapture = SpawnOptions::kCapture;
constexpr int kInherit = SpawnOptions::kInherit;

SpawnOptions limited_to(rlim_t file_size) {
  SpawnOptions options;
  options.file_size_limit = file_size;
  return options;
}

SpawnOptions with_descriptors(std::array<int, 3> descriptors) {
  SpawnOptions options;
  options.descriptors = descriptors;
  return options;
}

// A script in `dir` for the headless runner, and the arguments that run `program` with it
// in `dir`.
std::vector<std::string> runner_with(const TempDir& dir, const char* program,
                                     const std::string& script) {
  const std::string path = (dir.path() / "script.txt").string();
  std::ofstream(path) << script;
  return {VORKELAN_HEADLESS, program, "--script", path, "--dir", dir.path().string()};
}

// The form filled in and saved, or left without a file.
std::string apply_saving(bool save) {
  return type_answers(kShortAnswers) + "type Y\nkey Enter\ntype " + (save ? "Y" : "N") +
         "\nkey Enter\n" + (save ? "wait 3\nkey q\n" : "");
}

TEST(ProcessFaults, MemoryBeyondConventionalMemoryIsRefused) {
  struct Case {
    const char* bytes;
    bool runs;
  };
  // Up to 640 KB runs; anything above, up to the values near 2^32 where a paragraph count
  // would wrap in 32 bits and beyond, is refused before anything runs.
  const std::vector<Case> cases = {
      {"655360", true},      {"655361", false},     {"1048576", false},    {"4294967279", false},
      {"4294967280", false}, {"4294967295", false}, {"4294967296", false},
  };
  TempDir dir;
  const std::string script = (dir.path() / "esc.txt").string();
  std::ofstream(script) << "wait 2\nkey Esc\n";
  for (const Case& c : cases) {
    const SpawnedRun run =
        spawn_program({VORKELAN_HEADLESS, "info", "--script", script, "--memory", c.bytes}, {});
    EXPECT_EQ(run.signal, 0) << c.bytes;
    if (c.runs) {
      EXPECT_EQ(run.status, 0) << c.bytes << ": " << run.output;
    } else {
      EXPECT_EQ(run.status, 2) << c.bytes << ": " << run.output;
      EXPECT_NE(run.output.find("at most 655360"), std::string::npos)
          << c.bytes << ": " << run.output;
      EXPECT_EQ(run.output.find("vorkelan"), std::string::npos) << c.bytes << ": the program ran";
    }
  }
}

TEST(ProcessFaults, ClosedStandardDescriptorsTakeNoFilesPlace) {
  struct Case {
    const char* what;
    std::array<int, 3> descriptors;
  };
  const std::vector<Case> cases = {
      {"standard output closed", {kInherit, kClosed, kCapture}},
      {"all three closed", {kClosed, kClosed, kClosed}},
  };
  for (const Case& c : cases) {
    {
      TempDir dir;
      const SpawnedRun run = spawn_program(runner_with(dir, "info", "wait 2\nkey Esc\n"),
                                           with_descriptors(c.descriptors));
      EXPECT_EQ(run.status, 0) << c.what << ", info: " << run.output;
    }
    TempDir dir;
    const SpawnedRun run = spawn_program(runner_with(dir, "apply", apply_saving(true)),
                                         with_descriptors(c.descriptors));
    EXPECT_EQ(run.status, 0) << c.what << ", apply: " << run.output;
    EXPECT_EQ(dir.read("Zed_2.APP"), expected_app_file(kShortAnswers)) << c.what;
  }
}

// A pipe whose reader has gone: the console line fails as output does, with the error's
// runtime error, and no signal ends the program.
TEST(ProcessFaults, APipeWithNoReaderIsAnOutputError) {
  struct Case {
    const char* program;
    std::string script;
  };
  const std::vector<Case> cases = {
      {"info", "wait 2\nkey Esc\n"},
      {"apply", apply_saving(false)},
      {"apply", apply_saving(true)},
  };
  for (const Case& c : cases) {
    TempDir dir;
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ::close(ends[0]);
    const SpawnedRun run = spawn_program(runner_with(dir, c.program, c.script),
                                         with_descriptors({kInherit, ends[1], kCapture}));
    ::close(ends[1]);
    EXPECT_EQ(run.signal, 0) << c.program << ": " << run.output;
    EXPECT_EQ(run.status, 5) << c.program << ": " << run.output;
  }
}

// A full device takes fewer bytes: the console line ends the program with 101.
TEST(ProcessFaults, AFullDeviceAsStandardOutputEndsWithDiskFull) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) GTEST_SKIP() << "no /dev/full here";
  for (const bool save : {false, true}) {
    TempDir dir;
    const SpawnedRun run = spawn_program(runner_with(dir, "apply", apply_saving(save)),
                                         with_descriptors({kInherit, full, kCapture}));
    EXPECT_EQ(run.status, 101) << save << ": " << run.output;
  }
  TempDir dir;
  const SpawnedRun run = spawn_program(runner_with(dir, "info", "wait 2\nkey Esc\n"),
                                       with_descriptors({kInherit, full, kCapture}));
  EXPECT_EQ(run.status, 101) << run.output;
  ::close(full);
}

// Under a file size limit the write that reaches it takes fewer bytes: disk full, with
// what fitted left in the file.
TEST(ProcessFaults, TheFileSizeLimitIsADiskFull) {
  TempDir dir;
  const SpawnedRun run =
      spawn_program(runner_with(dir, "apply", apply_saving(true)), limited_to(1000));
  EXPECT_EQ(run.signal, 0) << run.output;
  EXPECT_EQ(run.status, 101) << run.output;
  EXPECT_EQ(run.output.substr(0, 18), "Runtime error 101 ") << run.output;
  EXPECT_EQ(dir.read("Zed_2.APP"), expected_app_file(kShortAnswers).substr(0, 1000));
}

}  // namespace

namespace {

size_t count_of(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A full disk fails every frame alike: the first failure is said once, nothing more is
// written, and the runner ends with its own status instead of the program's 0.
TEST(ProcessFaults, AnOutputFileThatFailsIsSaidOnceAndEndsWith125) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;  // after the runner's usual ones; "@" is the dir
    const char* says;
  };
  const std::vector<Case> cases = {
      {"frames", {"--frames", "@/frames"}, "frame_00000.png: File too large"},
      {"a recording", {"--record", "@/run.gif"}, "the recording failed"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<std::string> arguments = runner_with(dir, "apply", "wait 40\nclose\n");
    for (std::string a : c.arguments) {
      if (a[0] == '@') a = dir.path().string() + a.substr(1);
      arguments.push_back(a);
    }
    const SpawnedRun run = spawn_program(arguments, limited_to(200));
    EXPECT_EQ(run.status, 125) << c.what << ": " << run.output;
    EXPECT_EQ(count_of(run.output, "headless:"), 1u) << c.what << ": " << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.what << ": " << run.output;
    EXPECT_NE(run.output.find("info NOT saved!"), std::string::npos) << "the program ran on";
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "run.gif")) << "a broken GIF was kept";
    if (std::filesystem::exists(dir.path() / "frames")) {
      EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "frames")) << "a frame was kept";
    }
  }
}

// Frames of an earlier run would be mistaken for this run's: such a directory is refused.
TEST(ProcessFaults, FramesGoOnlyIntoADirectoryWithoutFramesOfAnEarlierRun) {
  TempDir dir;
  const std::filesystem::path frames = dir.path() / "frames";
  std::filesystem::create_directory(frames);
  std::ofstream(frames / "notes.txt") << "kept";
  std::ofstream(frames / "frame_00049.png") << "an earlier run's";
  std::vector<std::string> arguments = runner_with(dir, "apply", "wait 5\nclose\n");
  arguments.insert(arguments.end(), {"--frames", frames.string()});
  const SpawnedRun refused = spawn_program(arguments);
  EXPECT_EQ(refused.status, 2) << refused.output;
  EXPECT_NE(refused.output.find("holds frames already (frame_00049.png)"), std::string::npos)
      << refused.output;
  EXPECT_FALSE(std::filesystem::exists(frames / "frame_00000.png"));

  std::filesystem::remove(frames / "frame_00049.png");
  const SpawnedRun run = spawn_program(arguments);
  EXPECT_EQ(run.status, 0) << run.output << ": other files do not count";
  EXPECT_TRUE(std::filesystem::exists(frames / "frame_00004.png"));
  EXPECT_EQ(dir.read("frames/notes.txt"), "kept");
}

// Memory that runs out, at whichever point of the run a limit puts it: a status of the
// runner's own, one line that says why, and no GIF left half-written. The limits rise
// from where the runner cannot even load until the run has all it needs.
TEST(ProcessFaults, RunningOutOfMemoryEndsWith123AndKeepsNoHalfRecording) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer needs more address space than this";
  int out_of_memory = 0;
  for (rlim_t kilobytes = 5000; kilobytes <= 40000; kilobytes += 500) {
    TempDir dir;
    std::vector<std::string> arguments = runner_with(dir, "apply", "wait 40\nclose\n");
    arguments.insert(arguments.end(), {"--record", (dir.path() / "run.gif").string()});
    SpawnOptions options;
    options.address_space_limit = kilobytes * 1024;
    const SpawnedRun run = spawn_program(arguments, options);
    if (run.status == 0) break;
    EXPECT_EQ(run.signal, 0) << kilobytes << " kB: " << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "run.gif")) << kilobytes << " kB";
    if (run.output.find("error while loading shared libraries") != std::string::npos) continue;
    EXPECT_EQ(run.status, 123) << kilobytes << " kB: " << run.output;
    EXPECT_NE(run.output.find("headless: out of memory; stopped\n"), std::string::npos)
        << kilobytes << " kB: " << run.output;
    ++out_of_memory;
  }
  EXPECT_GT(out_of_memory, 0) << "no limit ran the runner out of memory";
}

}  // namespace
