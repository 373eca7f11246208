// The hosts' output files are written only as regular files, never through a symlink,
// and never wait at a FIFO.
#include "host/shared/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

const std::vector<uint8_t> kBytes = {'n', 'e', 'w'};

TEST(OutputFile, WritesOnlyRegularFilesAndNeverThroughASymlink) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& dir)> plant;  // puts something at dir/out
    bool written;
    // Part of the expected error message, looked at only in the cases where writing is refused.
    const char* says;
  };
  const std::vector<Case> cases = {
      {"a free name", [](const fs::path&) {}, true, ""},
      {"a regular file, replaced whole",
       [](const fs::path& d) { std::ofstream(d / "out") << "a much longer old content"; }, true,
       ""},
      {"a symlink to a file",
       [](const fs::path& d) {
         // The target holds text of its own, so a write through the link would show as a change
         // from "kept".
         std::ofstream(d / "target") << "kept";
         fs::create_symlink(d / "target", d / "out");
       },
       false, "symbolic link"},
      {"a dangling symlink", [](const fs::path& d) { fs::create_symlink(d / "made", d / "out"); },
       false, "symbolic link"},
      {"a FIFO nobody reads",
       [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "out").c_str(), 0600), 0); }, false,
       "not a regular file"},
      {"a directory", [](const fs::path& d) { fs::create_directory(d / "out"); }, false,
       "Is a directory"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    c.plant(dir.path());
    std::string error;
    const std::string path = (dir.path() / "out").string();
    EXPECT_EQ(host::write_output_file(path, kBytes, &error), c.written) << c.what;
    if (c.written) {
      // The old content was longer than three bytes, so a write without truncation would leave its
      // tail after "new".
      EXPECT_EQ(dir.read("out"), "new") << c.what;
    } else {
      EXPECT_NE(error.find(path + ": "), std::string::npos) << c.what << ": " << error;
      EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
    // Only the dangling link points at "made"; if it were followed on opening, the open could
    // create the file there.
    EXPECT_FALSE(fs::exists(dir.path() / "made")) << c.what << ": written through";
    if (fs::exists(dir.path() / "target")) {
      EXPECT_EQ(dir.read("target"), "kept") << c.what;
    }
  }
}

TEST(OutputFile, AFifoWithAReaderIsRefusedAndNothingIsWrittenIntoIt) {
  TempDir dir;
  const fs::path fifo = dir.path() / "out";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Held open for reading, so that an open for writing would succeed.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  // With O_NONBLOCK the open above returns at once though there is no writer yet; without it the
  // test would wait there.
  ASSERT_GE(reader, 0);
  std::string error;
  EXPECT_FALSE(host::write_output_file(fifo.string(), kBytes, &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  char byte = 0;
  // With no data in the FIFO, read gives 0 if no writer has it open, or -1 if one does; a result
  // of 1 would mean a byte got through.
  EXPECT_LE(::read(reader, &byte, 1), 0) << "bytes went into the FIFO";
  ::close(reader);
  // A device is refused too, even one that would take the bytes and discard them.
  EXPECT_FALSE(host::write_output_file("/dev/null", kBytes, &error)) << "a device";
}

}  // namespace
