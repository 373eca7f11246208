#include "host/shared/process_start.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>  // program_invocation_short_name, with _GNU_SOURCE
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

constexpr int kNoSystemResource = 71;  // EX_OSERR

bool is_open(int fd) {
  return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

// Memory kept back for the moment memory runs out: throwing std::bad_alloc needs memory
// of its own for the exception, and where the limit is so tight that the runtime's own
// emergency pool could not be had either, a throw without this would end in terminate.
void* out_of_memory_reserve = nullptr;
constexpr size_t kOutOfMemoryReserveBytes = 64 * 1024;

void release_reserve_and_throw() {
  std::free(out_of_memory_reserve);
  out_of_memory_reserve = nullptr;
  std::set_new_handler(nullptr);
  throw std::bad_alloc();
}

}  // namespace

void begin_host_process() {
  out_of_memory_reserve = std::malloc(kOutOfMemoryReserveBytes);
  if (out_of_memory_reserve == nullptr) {
    say_out_of_memory(program_invocation_short_name);
    ::_exit(kOutOfMemoryStatus);
  }
  std::set_new_handler(release_reserve_and_throw);
  for (int fd = 0; fd <= 2; ++fd) {
    if (is_open(fd)) continue;
    // The lowest free descriptor is this one, since those below it are open by now.
    const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null != fd) ::_exit(kNoSystemResource);
  }
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

void say_out_of_memory(const char* host) {
  std::fputs(host, stderr);
  std::fputs(": out of memory; stopped\n", stderr);
}
