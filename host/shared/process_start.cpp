#include "host/shared/process_start.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace host {

namespace {

constexpr int kNoSystemResource = 71;  // EX_OSERR

bool is_open(int fd) {
  return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

// Memory kept back for the moment it runs out: the first allocation that fails gives it
// up and is tried again, so that the host has room to throw std::bad_alloc (whose own
// allocation would otherwise fail and end the process in std::terminate), to say so, and
// to let the program end as on a close.
constexpr size_t kReserveBytes = 256 * 1024;
void* reserve = nullptr;

void give_up_reserve() {
  std::free(reserve);
  reserve = nullptr;
  std::set_new_handler(nullptr);
}

// A process that cannot even set the reserve aside could not throw either: it stops here.
void keep_memory_in_reserve(const char* host) {
  reserve = std::malloc(kReserveBytes);
  if (reserve == nullptr) {
    say_out_of_memory(host);
    std::_Exit(kOutOfMemoryStatus);
  }
  std::memset(reserve, 0, kReserveBytes);  // its pages are really the process's
  std::set_new_handler(give_up_reserve);
}

}  // namespace

void begin_host_process(const char* host) {
  for (int fd = 0; fd <= 2; ++fd) {
    if (is_open(fd)) continue;
    // The lowest free descriptor is this one, since those below it are open by now.
    const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null != fd) ::_exit(kNoSystemResource);
  }
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  keep_memory_in_reserve(host);
}

void say_out_of_memory(const char* host) {
  std::fputs(host, stderr);
  std::fputs(": out of memory; stopped\n", stderr);
}

}  // namespace host
