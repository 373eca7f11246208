// The headless runner as a process: what it refuses on its command line, and how it
// behaves when its standard descriptors are closed, a pipe, a full device or limited.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/spawned_process.h"
#include "tests/test_support.h"

namespace {

TEST(ProcessFaults, MemoryBeyondConventionalMemoryIsRefused) {
  struct Case {
    const char* bytes;
    bool runs;
  };
  // Up to 640 KB runs; just above it, and the values whose paragraph arithmetic once
  // wrapped in 32 bits, are refused before anything runs.
  const std::vector<Case> cases = {
      {"655360", true},      {"655361", false},     {"1048576", false},
      {"4294967279", false}, {"4294967280", false}, {"4294967295", false},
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

}  // namespace
