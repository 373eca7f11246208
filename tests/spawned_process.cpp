/*
 * Forks and execs one program, collects what it writes to the captured descriptors through a
 * single pipe, then reaps it. Limits, directory and descriptors are set in the child between fork
 * and exec. A setup step that fails there ends the child with status 126, a failed exec with 127.
 */
#include "tests/spawned_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

SpawnedRun spawn_program(const std::vector<std::string>& argv, const SpawnOptions& options) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // Built before the fork, because allocating memory in the child is not async-signal-safe.
  const std::string directory = options.directory.string();

  int capture[2];
  if (::pipe2(capture, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Only async-signal-safe calls from here to exec.
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGXFSZ, SIG_DFL);
    if (options.file_size_limit) {
      const rlimit limit{*options.file_size_limit, *options.file_size_limit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    }
    if (options.address_space_limit) {
      const rlimit limit{*options.address_space_limit, *options.address_space_limit};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
    }
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) ::_exit(126);
    for (int fd = 0; fd < 3; ++fd) {
      const int wanted = options.descriptors[static_cast<size_t>(fd)];
      if (wanted == SpawnOptions::kInherit) continue;
      if (wanted == SpawnOptions::kClosed) {
        ::close(fd);
        continue;
      }
      // The copy dup2 makes has close-on-exec off, so it survives exec while the pipe's own two
      // ends close.
      const int from = wanted == SpawnOptions::kCapture ? capture[1] : wanted;
      if (::dup2(from, fd) < 0) ::_exit(126);
    }
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(capture[1]);
  SpawnedRun run;
  char buffer[4096];
  // Drains the pipe before waiting, since a child blocked on a full pipe would never exit. End of
  // file comes only when no write end is left open, the parent's included.
  for (;;) {
    const ssize_t n = ::read(capture[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.output.append(buffer, static_cast<size_t>(n));
  }
  ::close(capture[0]);
  int raw = 0;
  while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) run.signal = WTERMSIG(raw);
  return run;
}
