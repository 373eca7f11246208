#pragma once
// A program started the way a shell starts it, with its standard descriptors chosen by the
// test: closed, on a file or pipe of the test's own, or captured. Unlike a shell's child
// it starts with SIGPIPE and SIGXFSZ at their defaults, whatever the test process does
// with them, so that a death by either shows.
#include <sys/resource.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct SpawnOptions {
  static constexpr int kCapture = -1;  // into SpawnedRun::output, stdout and stderr as they came
  static constexpr int kClosed = -2;
  static constexpr int kInherit = -3;
  // What descriptors 0, 1 and 2 are in the program: one of the above, or a descriptor of
  // the test's that the program gets in that place.
  std::array<int, 3> descriptors = {kInherit, kCapture, kCapture};
  std::filesystem::path directory;            // the program's working directory, if set
  std::optional<rlim_t> file_size_limit;      // RLIMIT_FSIZE in bytes, as `ulimit -f` sets it
  std::optional<rlim_t> address_space_limit;  // RLIMIT_AS in bytes, as `ulimit -v` sets it
};

// Whether this build runs under AddressSanitizer, whose shadow memory needs far more address
// space than any address_space_limit a test of running out of memory sets.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
inline constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
inline constexpr bool kAddressSanitizer = false;
#endif

struct SpawnedRun {
  int status = -1;  // the exit status, -1 when a signal ended it
  int signal = 0;   // the signal that ended it, 0 when it exited
  std::string output;
};

SpawnedRun spawn_program(const std::vector<std::string>& argv, const SpawnOptions& options = {});
