#pragma once

namespace host {

// What every native host's main does first, before anything opens a file:
// - descriptors 0, 1 and 2 are made open, on /dev/null where they were closed, so that
//   nothing opened later (the X connection, a PNG, the .APP file) takes their place and
//   receives the program's console output;
// - SIGPIPE and SIGXFSZ are ignored, so that a write to a closed pipe or past the file
//   size limit fails with its error (EPIPE, EFBIG) and is reported as DOS would report it,
//   instead of killing the process.
// - a little memory is set aside for the moment it runs out (see kOutOfMemoryStatus).
// Ends the process with status 71 when /dev/null cannot be opened, since nothing could
// then keep the console off other files, and with kOutOfMemoryStatus when not even the
// reserve can be had. `host` names the process in messages.
void begin_host_process(const char* host);

// The status a host ends with when memory ran out: none of the programs' own statuses
// (0, a DOS error number, a runtime error) is this one. The first allocation that fails
// gives up the reserve and is tried again, so that there is room to throw std::bad_alloc,
// to say so, and to let the program end as on a close; the next one throws.
inline constexpr int kOutOfMemoryStatus = 123;

// Says on standard error that memory ran out, without needing any more of it.
void say_out_of_memory(const char* host);

}  // namespace host
