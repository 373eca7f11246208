#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless/headless_runner.h"
#include "host/headless/script.h"

// A fuzzer's bytes as a headless script: what a user can do to a program at its waits.
// Most bytes are typed as they are; a few start an event of their own:
//
//   F0 c       the character c (any code, also F0..F5), with no key of its own
//   F1 k m     a tap of PC key k: down, two ticks, up; m bit 0 holds Shift, bit 1 Ctrl
//   F2 k m     PC key k goes down (and repeats until it goes up)
//   F3 k m     PC key k goes up
//   F4 n       n timer ticks pass
//   F5         the window's close button
//
// Every other byte is its character typed with no key of its own, so a seed can be
// written as the text a user would type ("Zed\r...").
//
// The F4 waits of a stream add up to at most kStreamWaitTicks; those beyond are cut short.
// Without a bound a short stream could hold info's page turns going for hours of virtual
// time, which the fuzzer would report as a hang of a program doing what it was told.
inline constexpr uint32_t kStreamWaitTicks = 600;
std::vector<host::headless::ScriptStep> key_stream_script(std::span<const uint8_t> bytes);

// What one run of a key stream gave: the runner's result and the program's output.
struct KeyStreamRun {
  host::headless::HeadlessResult result;
  std::string output;
};

// Runs the program named `program` on the key stream `bytes`, in `directory`, with the
// runner's own messages dropped.
KeyStreamRun run_key_stream(std::string_view program, std::span<const uint8_t> bytes,
                            const std::filesystem::path& directory);
