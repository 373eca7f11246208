// What a host's main does first: closed standard descriptors come back on /dev/null before
// anything else can take them, and SIGPIPE and SIGXFSZ no longer kill.
#include "host/shared/process_start.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "tests/support/test_support.h"

namespace {

// Runs `body` in a child process whose descriptors 0..2 are closed as `closed` says (bit
// n for descriptor n) and whose open descriptors 1 and 2 go to the file `kept`, after
// begin_host_process. The child's exit status: 0 when every check held, else the number
// of the first that failed.
int in_child_with_closed(unsigned closed, const std::string& kept, int (*body)(const char* file),
                         const std::string& file) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGXFSZ, SIG_DFL);
    const int kept_fd = ::open(kept.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (int fd = 0; fd <= 2; ++fd) {
      if ((closed & (1u << fd)) != 0)
        ::close(fd);
      else if (fd > 0)
        ::dup2(kept_fd, fd);
    }
    ::close(kept_fd);
    host::begin_host_process("test");
    ::_exit(body(file.c_str()));
  }
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 100 + WTERMSIG(raw);
}

TEST(ProcessStart, ClosedStandardDescriptorsAreOnDevNullSoNoFileTakesTheirPlace) {
  for (unsigned closed = 0; closed < 8; ++closed) {
    TempDir dir;
    const int failed = in_child_with_closed(
        closed, (dir.path() / "kept.txt").string(),
        [](const char* file) {
          const int fd = ::open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
          if (fd < 3) return 1;
          // Console output goes where it went before, never into the file just opened.
          if (::write(1, "out", 3) != 3 || ::write(2, "err", 3) != 3) return 2;
          ::close(fd);
          for (int n = 0; n <= 2; ++n)
            if (::fcntl(n, F_GETFD) == -1) return 3;
          return 0;
        },
        (dir.path() / "opened.txt").string());
    EXPECT_EQ(failed, 0) << "closed descriptors, as bits: " << closed;
    EXPECT_EQ(dir.read("opened.txt"), "") << closed;
    // What was open stays as it was: the output of the open ones reached their file.
    std::string kept = (closed & 2u) == 0 ? "out" : "";
    kept += (closed & 4u) == 0 ? "err" : "";
    EXPECT_EQ(dir.read("kept.txt"), kept) << closed;
  }
}

TEST(ProcessStart, APipeWithNoReaderAndTheFileSizeLimitAreErrorsNotDeaths) {
  TempDir dir;
  const int failed = in_child_with_closed(
      0, (dir.path() / "kept.txt").string(),
      [](const char*) {
        int ends[2];
        if (::pipe(ends) != 0) return 1;
        ::close(ends[0]);
        if (::write(ends[1], "x", 1) != -1 || errno != EPIPE) return 2;
        if (std::signal(SIGXFSZ, SIG_IGN) != SIG_IGN) return 3;
        return 0;
      },
      (dir.path() / "opened.txt").string());
  EXPECT_EQ(failed, 0);
}

}  // namespace
