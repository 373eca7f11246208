/*
 * Appends bytes to a string or writes them to a descriptor; both return the count taken, and a
 * short count from FdSink comes with *error set.
 */
#include "host/shared/output_sinks.h"

#include <unistd.h>

#include <cerrno>

namespace host {

size_t StringSink::write(std::span<const uint8_t> bytes, int* /*error*/) {
  text_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return bytes.size();
}

size_t FdSink::write(std::span<const uint8_t> bytes, int* error) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    // Nothing was written before the interruption, so the same range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  return done;
}

}  // namespace host
