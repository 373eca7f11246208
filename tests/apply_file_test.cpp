// The .APP file: its name from the handle, its exact bytes, and the runtime errors of the
// writer on a bare machine whose current directory is a temporary one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "apply/application_file.h"
#include "common/fatal_error.h"
#include "tests/support/apply_test_support.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/test_support.h"

namespace {

using namespace apply;
using namespace vk;

CountedString cs(const std::string& s) {
  return CountedString::from(s);
}

// The handle is cut to eight characters and each one outside the allowed set becomes an
// underscore, so blue.sky 42 gives blue_sky. Nothing is trimmed or dropped: three blanks give
// three underscores, and a short handle gives an equally short stem.
TEST(ApplyFileStem, FirstEightCharactersWithOnlyDigitsLettersAndUnderscore) {
  struct Case {
    std::string handle;
    std::string stem;
  };
  const std::vector<Case> cases = {
      {"Zed_2", "Zed_2"},
      {"blue.sky 42", "blue_sky"},
      {"   ", "___"},
      {std::string(15, ' '), "________"},
      {"ABCDEFGHIJKLMNO", "ABCDEFGH"},
      {"12345678", "12345678"},
      {"x", "x"},
      {"09azAZ_", "09azAZ_"},
      {"/:@[`{", "______"},  // the neighbours of the digit and letter ranges
      {"a-b+c!d?", "a_b_c_d_"},
      {"\x7f"
       "x\x80\xA4\xFF",
       "_x___"},
      {"Dr. Who", "Dr__Who"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::string(file_stem(cs(c.handle)).view()), c.stem)
        << "handle \"" << c.handle << "\"";
}

// The longest name, blanks alone, a blank line of comments and code 127.
const Answers kSample = {"blue.sky 42",
                         "Martin Ezequiel Fernandez Ruiz",  // 30, the most
                         "Argentina",
                         "(011) 555-0147",
                         "   ",
                         "bluesky@satlink.com.ar",
                         "I code 4k intros in asm",
                         "Tango\x7f",
                         "no",
                         "saludos a todos",
                         " ",
                         "!"};

// Maps the answers by position, in the order the form asks for them; the last three become the
// comment lines. Access through at() makes a list that is too short throw instead of reading past
// its end.
FormAnswers form_answers(const Answers& a) {
  FormAnswers f;
  f.handle = cs(a.at(0));
  f.name = cs(a.at(1));
  f.country = cs(a.at(2));
  f.phone = cs(a.at(3));
  f.data_number = cs(a.at(4));
  f.email = cs(a.at(5));
  f.reason = cs(a.at(6));
  f.best_release = cs(a.at(7));
  f.groups = cs(a.at(8));
  f.comments = {cs(a.at(9)), cs(a.at(10)), cs(a.at(11))};
  return f;
}

FormAnswers sample_answers() {
  return form_answers(kSample);
}

// Writes one file on a fresh machine and returns the exit status. Use it only where the write
// should succeed: it expects no open file afterwards, whereas a stop in the middle of writing
// leaves the file open. The output pointer may be null when the console text is of no interest.
int write_in(const std::filesystem::path& directory, const FormAnswers& answers,
             std::string* output = nullptr) {
  TestPc pc(vpc::MachineConfig{.current_directory = directory});
  const int status = pc.run([&] { write_application_file(answers); });
  if (output != nullptr) *output = pc.output.text();
  EXPECT_EQ(pc.machine->files().open_files(), 0u) << "after a successful write";
  return status;
}

TEST(ApplyApplicationFile, TheWholeFileByteForByte) {
  TempDir dir;
  std::string output;
  ASSERT_EQ(write_in(dir.path(), sample_answers(), &output), 0);
  EXPECT_EQ(output, "") << "the writer says nothing on success";
  const std::string file = dir.read("blue_sky.APP");
  const std::string want = expected_app_file(kSample);
  EXPECT_EQ(file, want);
  // The same in numbers, so that a mismatch can be found.
  // Line lengths with CR LF: the banner, the title and the rules, then the answer lines.
  EXPECT_EQ(file.size(), 11u * 80 + 21 + 22 + 82 + 21 + 38 + 20 + 23 + 11 + 30 + 33 + 19 + 13 + 27 +
                             13 + 13 + 82);
  // Eleven banner lines and sixteen others, one for each term added after the banner's 11 * 80 in
  // the size above. That sum comes to 1348 bytes.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 27);
  // The name comes from the directory listing and not from the path asked for, so its upper and
  // lower case are checked as well.
  EXPECT_EQ(std::filesystem::directory_iterator(dir.path())->path().filename(), "blue_sky.APP");
}

// Of the codes below 32 only 21 is let through. A carriage return or line feed inside the banner
// would break the line lengths and the line count that the whole-file test relies on.
TEST(ApplyApplicationFile, TheBannerIsElevenLinesOf78FromCode21To253) {
  const auto& banner = app_banner();
  for (unsigned line = 0; line < kBannerLines; ++line)
    for (unsigned k = 0; k < kBannerWidth; ++k) {
      const uint8_t c = banner[line][k];
      ASSERT_TRUE(c >= 21 && c <= 253 && (c >= 32 || c == 21)) << line + 1 << ":" << k;
    }
}

// Two replacements in a row, each of a longer file by a shorter one: 10000 bytes of x by an
// earlier application, then that one by the sample. If the old file were overwritten without being
// cut, its tail would show in the final comparison.
TEST(ApplyApplicationFile, ReplacesAnExistingFileOfTheSameStem) {
  TempDir dir;
  {
    // The inner block closes the stream, so all the old bytes are on disk before the program opens
    // the same name.
    std::ofstream old(dir.path() / "blue_sky.APP", std::ios::binary);
    old << std::string(10000, 'x');
  }
  // An earlier applicant whose handle maps to the same stem.
  FormAnswers earlier = sample_answers();
  // With a blank in place of the dot, this handle still gives the stem blue_sky, so both
  // applicants share one file name.
  earlier.handle = cs("blue sky");
  earlier.comments[2] = cs("a longer third line than the later one");
  ASSERT_EQ(write_in(dir.path(), earlier), 0);
  ASSERT_EQ(write_in(dir.path(), sample_answers()), 0);
  EXPECT_EQ(dir.read("blue_sky.APP"), expected_app_file(kSample));
}

// Builds the complete console line expected for a runtime error. The number is passed as
// three-digit text, such as 005, and the address is printed as two groups of four upper-case hex
// digits, nine characters with the colon.
std::string report(const char* number, FarPtr at) {
  char where[16];
  std::snprintf(where, sizeof where, "%04X:%04X", at.segment, at.offset);
  return std::string("Runtime error ") + number + " at " + where + ".\r\n";
}

// At namespace scope because the exit procedure is a lambda without captures. It is cleared before
// each case, so a true value can only come from the current run.
bool exit_procedure_ran = false;
// Holds -1 when no reader is open. A case's prepare step sets it, and the loop closes it and puts
// -1 back after the run.
int fifo_reader = -1;  // a test's reader of a FIFO at the file's name

TEST(ApplyApplicationFile, ARefusedFileEndsTheProgramWithTheErrorNumber) {
  struct Case {
    const char* what;
    // Arranges the obstacle and returns the directory the machine is to start in, which need not
    // be the one passed in: one case returns a subdirectory that was never made.
    std::function<std::filesystem::path(const std::filesystem::path&)> prepare;
    int open_before;  // files the program holds open already
    int status;
    std::string output;
  };
  const std::vector<Case> cases = {
      {"a directory where the file would go",
       [](const std::filesystem::path& d) {
         std::filesystem::create_directory(d / "blue_sky.APP");
         return d;
       },
       0, 5, report("005", kCreateErrorAt)},
      {"a current directory that is gone",
       [](const std::filesystem::path& d) { return d / "missing"; }, 0, 3,
       report("003", kCreateErrorAt)},
      {"every handle in use", [](const std::filesystem::path& d) { return d; }, 15, 4,
       report("004", kCreateErrorAt)},
      // DOS has no symlinks: one at the name is not followed, wherever it points.
      {"a dangling symlink at the name",
       [](const std::filesystem::path& d) {
         // The link's target has an existing parent directory, so following the link would succeed
         // and leave made.txt behind. The check after the run looks for exactly that file.
         std::filesystem::create_directory(d / "elsewhere");
         std::filesystem::create_symlink(d / "elsewhere" / "made.txt", d / "blue_sky.APP");
         return d;
       },
       0, 5, report("005", kCreateErrorAt)},
      {"a symlink at the name to a file",
       [](const std::filesystem::path& d) {
         // The temporary stream is destroyed at the end of this statement, which flushes and
         // closes it. The relative target of the link resolves in the directory where the link
         // itself lies.
         std::ofstream(d / "kept.txt") << "kept";
         std::filesystem::create_symlink("kept.txt", d / "blue_sky.APP");
         return d;
       },
       0, 5, report("005", kCreateErrorAt)},
      // A FIFO would hold the program at the open, or at its first write.
      {"a FIFO nobody reads at the name",
       [](const std::filesystem::path& d) {
         EXPECT_EQ(::mkfifo((d / "blue_sky.APP").c_str(), 0600), 0);
         return d;
       },
       0, 5, report("005", kCreateErrorAt)},
      {"a FIFO that somebody reads at the name",
       [](const std::filesystem::path& d) {
         EXPECT_EQ(::mkfifo((d / "blue_sky.APP").c_str(), 0600), 0);
         // Without O_NONBLOCK this open would wait for a writer and hang the test. With a reader
         // present, opening the FIFO for writing would succeed, so here the refusal cannot come
         // from the lack of a reader.
         fifo_reader = ::open((d / "blue_sky.APP").c_str(), O_RDONLY | O_NONBLOCK);
         EXPECT_GE(fifo_reader, 0);
         return d;
       },
       0, 5, report("005", kCreateErrorAt)},
      // A file whose mode lets nobody write is read-only, for root too.
      {"a read-only file",
       [](const std::filesystem::path& d) {
         std::ofstream(d / "blue_sky.APP") << "kept";
         std::filesystem::permissions(d / "blue_sky.APP", std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::group_read |
                                                              std::filesystem::perms::others_read);
         return d;
       },
       0, 5, report("005", kCreateErrorAt)},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // The prepare step runs while the configuration is being built, so the obstacle is in place
    // before the machine exists.
    TestPc pc(vpc::MachineConfig{.current_directory = c.prepare(dir.path())});
    exit_procedure_ran = false;
    const int status = pc.run([&] {
      // A DOS process has twenty handles by default, five of them taken by the standard devices.
      // Fifteen files that are never closed therefore use up the rest, and the writer's own create
      // fails with error 4.
      for (int i = 0; i < c.open_before; ++i) dos_create("OPEN" + std::to_string(i) + ".TMP");
      set_exit_procedure([] { exit_procedure_ran = true; });
      write_application_file(sample_answers());
      // Reached only if the writer comes back to its caller, which it must not do after an error.
      ADD_FAILURE() << "returned";
    });
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(pc.output.text(), c.output) << c.what;
    EXPECT_TRUE(exit_procedure_ran) << c.what;
    if (fifo_reader >= 0) {
      char byte = 0;
      // Zero means end of file and -1 means nothing to read yet; a positive result would mean that
      // a byte went into the FIFO.
      EXPECT_LE(::read(fifo_reader, &byte, 1), 0) << c.what << ": written into";
      ::close(fifo_reader);
      // Without this reset the next case would read from a descriptor that is already closed.
      fifo_reader = -1;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "elsewhere" / "made.txt")) << c.what;
    if (std::filesystem::exists(dir.path() / "kept.txt")) {
      EXPECT_EQ(dir.read("kept.txt"), "kept") << c.what;
    }
    // is_regular_file follows symlinks, so the link to kept.txt would pass the first test alone;
    // the second leaves it out. What remains is the read-only file, whose contents must be
    // untouched.
    if (std::filesystem::is_regular_file(dir.path() / "blue_sky.APP") &&
        !std::filesystem::is_symlink(dir.path() / "blue_sky.APP")) {
      EXPECT_EQ(dir.read("blue_sky.APP"), "kept") << c.what;
    }
  }
}

// Every host failure the writer can meet, at each call, as a run shows it: the runtime
// error, the place it names, and what stays in the file.
TEST(ApplyApplicationFile, EachHostFailureEndsWithItsDosError) {
  using Call = FailingFileSystem::Call;
  struct Case {
    Call call;
    int error;
    size_t bytes_before = 0;  // for a write: what the disk takes before it fails
    // Serves as both the printed number and, converted to an integer, the expected exit status.
    const char* number = "";
    FarPtr at{};
    // Whether the file's name exists after the run: false for the create failures, true once the
    // create has succeeded.
    bool file_there = true;
  };
  // The same host error can end differently by call: ENOSPC is 5 when the file is created but 101
  // when it is written or closed. EDQUOT and EFBIG count as a full disk too, and they are reported
  // at the disk full address when a write meets them.
  const std::vector<Case> cases = {
      {Call::kCreateNew, ENOENT, 0, "003", kCreateErrorAt, false},
      {Call::kCreateNew, ENOTDIR, 0, "003", kCreateErrorAt, false},
      {Call::kCreateNew, ENAMETOOLONG, 0, "003", kCreateErrorAt, false},
      {Call::kCreateNew, EMFILE, 0, "004", kCreateErrorAt, false},
      {Call::kCreateNew, ENFILE, 0, "004", kCreateErrorAt, false},
      {Call::kCreateNew, EACCES, 0, "005", kCreateErrorAt, false},
      {Call::kCreateNew, ENOSPC, 0, "005", kCreateErrorAt, false},  // a full directory
      {Call::kCreateNew, EROFS, 0, "150", kCreateErrorAt, false},
      {Call::kCreateNew, EIO, 0, "160", kCreateErrorAt, false},
      {Call::kWrite, ENOSPC, 0, "101", kDiskFullAt},
      {Call::kWrite, ENOSPC, 1000, "101", kDiskFullAt},
      {Call::kWrite, EDQUOT, 500, "101", kDiskFullAt},
      {Call::kWrite, EFBIG, 1000, "101", kDiskFullAt},
      {Call::kWrite, EFBIG, 0, "101", kDiskFullAt},
      {Call::kWrite, EIO, 700, "160", kWriteErrorAt},
      {Call::kWrite, EROFS, 0, "150", kWriteErrorAt},
      {Call::kWrite, EBADF, 0, "006", kWriteErrorAt},
      {Call::kWrite, EPERM, 0, "005", kWriteErrorAt},
      {Call::kClose, ENOSPC, 0, "101", kCloseErrorAt},
      {Call::kClose, EDQUOT, 0, "101", kCloseErrorAt},
      {Call::kClose, EIO, 0, "160", kCloseErrorAt},
      {Call::kClose, EINTR, 0, "005", kCloseErrorAt},
  };
  const std::string whole = expected_app_file(kSample);
  for (const Case& c : cases) {
    TempDir dir;
    // Declared before the machine that holds a pointer to it, so it is destroyed after it.
    FailingFileSystem disk(c.call, c.error, c.bytes_before);
    TestPc pc(vpc::MachineConfig{.current_directory = dir.path(), .file_system = &disk});
    const int status = pc.run([] { write_application_file(sample_answers()); });
    const std::string what = std::string(std::strerror(c.error)) + " at call " +
                             std::to_string(static_cast<int>(c.call)) + " after " +
                             std::to_string(c.bytes_before);
    // std::stoi reads in base ten, so the leading zeros do no harm: 005 gives 5.
    EXPECT_EQ(status, std::stoi(c.number)) << what;
    // A failed create expects 0 descriptors, a failed write 1, because the program stops without
    // closing the file, and a failed close 0, because the descriptor is given up even when closing
    // reports an error.
    EXPECT_EQ(disk.open_descriptors(), c.call == Call::kClose ? 0 : static_cast<int>(c.file_there))
        << what << ": the file stays open after a stop, and only then";
    EXPECT_EQ(pc.output.text(), report(c.number, c.at)) << what;
    ASSERT_EQ(std::filesystem::exists(dir.path() / "blue_sky.APP"), c.file_there) << what;
    if (!c.file_there) continue;
    // A write that fails after 1000 bytes leaves the first 1000 of the 1348, and a failing close
    // leaves them all. Every partial amount in the table is below the full size, so the failure
    // does strike while the file is being written.
    const size_t kept = c.call == Call::kWrite ? c.bytes_before : whole.size();
    EXPECT_EQ(dir.read("blue_sky.APP"), whole.substr(0, kept)) << what << ": what reached the disk";
  }
}

// Creating over a name that is taken, where the host's calls then fail.
TEST(ApplyApplicationFile, AnExistingFileThatCannotBeReopenedOrCutIsRefused) {
  using Call = FailingFileSystem::Call;
  struct Case {
    Call call;
    int error;
    const char* number;
  };
  const std::vector<Case> cases = {
      {Call::kOpenExisting, EACCES, "005"}, {Call::kOpenExisting, ELOOP, "005"},
      {Call::kOpenExisting, EIO, "160"},    {Call::kInspect, EIO, "160"},
      {Call::kTruncate, EPERM, "005"},      {Call::kTruncate, EROFS, "150"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::ofstream(dir.path() / "blue_sky.APP") << "kept";
    FailingFileSystem disk(c.call, c.error);
    TestPc pc(vpc::MachineConfig{.current_directory = dir.path(), .file_system = &disk});
    EXPECT_EQ(pc.run([] { write_application_file(sample_answers()); }), std::stoi(c.number))
        << std::strerror(c.error);
    EXPECT_EQ(pc.output.text(), report(c.number, kCreateErrorAt)) << std::strerror(c.error);
    EXPECT_EQ(dir.read("blue_sky.APP"), "kept") << std::strerror(c.error);
    // Two separate counts: the handles the machine has given to the program, and on the next line
    // the host descriptors beneath them. A refused create must release both.
    EXPECT_EQ(pc.machine->files().open_files(), 0u) << std::strerror(c.error);
    EXPECT_EQ(disk.open_descriptors(), 0) << std::strerror(c.error) << ": a host file left open";
  }
}

// A real disk with no room left: the file is made, takes no byte, and the first line's
// short write is the disk full error.
TEST(ApplyApplicationFile, AFullDiskIsDiskFull) {
  FullFileSystem full;
  if (!full.mounted()) GTEST_SKIP() << full.why_not();
  TestPc pc(vpc::MachineConfig{.current_directory = full.path()});
  EXPECT_EQ(pc.run([] { write_application_file(sample_answers()); }), 101);
  EXPECT_EQ(pc.output.text(), report("101", kDiskFullAt));
  // The create itself succeeded, so the name stays behind with no bytes in it, as a failed write
  // does not remove the file.
  EXPECT_EQ(std::filesystem::file_size(full.path() / "blue_sky.APP"), 0u);
}

// One number can come from several places, as 160 does from create, write and close, and then only
// the address in the report tells them apart. The loops compare each pair once, six pairs for four
// sites.
TEST(ApplyApplicationFile, EachErrorSiteHasItsOwnLocation) {
  const std::vector<FarPtr> sites = {kCreateErrorAt, kWriteErrorAt, kDiskFullAt, kCloseErrorAt};
  for (size_t i = 0; i < sites.size(); ++i)
    for (size_t j = i + 1; j < sites.size(); ++j) EXPECT_NE(sites[i], sites[j]) << i << " " << j;
}

}  // namespace
