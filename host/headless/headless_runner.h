#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless/script.h"
#include "pc/machine.h"

namespace host::headless {

// The headless runner: a program on the virtual PC with a virtual clock, driven by a
// script. Virtual time passes only while the program is idle; at each idle moment the
// runner either carries out the next script step or lets time run on to the next event
// (a timer tick, a display refresh at 70 a second, a key repeat).
struct HeadlessOptions {
  std::filesystem::path directory = ".";   // the program's current directory
  std::filesystem::path frames_directory;  // if set: every distinct refreshed picture
  uint32_t free_memory = vpc::MachineConfig{}.free_memory;
  // The runner's own messages (a time-out, a failed shot); by default to stderr.
  std::function<void(std::string_view)> message;
  // Where a shot goes; by default it is written as a PNG at its path.
  std::function<void(const std::string& path, const vpc::Picture&)> on_shot;
  // Each distinct refreshed picture with the virtual time it appeared at (what --frames
  // saves, and a recording shows).
  std::function<void(const vpc::Picture&, vpc::Time)> on_frame;
  // If set: the text each shot's picture shows, as the programs reported drawing it.
  std::function<void(const std::string& path, std::span<const vpc::TextRun>)> on_shot_text;
  // A test aid passed on to the machine (see MachineConfig).
  bool tick_after_each_port_write = false;
  bool blank_font = false;  // likewise
};

struct HeadlessResult {
  int status = 0;  // the program's exit status, or 124 after the idle time-out
  bool timed_out = false;
  // A shot or a frame could not be written; its message went out, and nothing more was
  // written after it.
  bool output_failed = false;
  size_t frames_saved = 0;
  int first_line_left = 0;   // the first script line with a step not run (0: none)
  vpc::FarPtr tick_vector;   // interrupt 1Ch at the end
  size_t open_files = 0;     // DOS files still open at the end
  size_t memory_blocks = 0;  // DOS memory blocks still allocated at the end
  uint32_t ticks = 0;        // timer ticks that fired
  vpc::Time end_time = 0;    // the virtual time at the end of the run
};

// How long the program may stay idle after the script's last step before the run ends.
inline constexpr vpc::Time kIdleTimeout = 30 * vpc::kUnitsPerSecond;
inline constexpr int kTimeoutStatus = 124;
// The runner's status when one of its output files failed, whatever the program's was.
inline constexpr int kOutputFailedStatus = 125;

// The name of the index-th picture that --frames saves (frame_00000.png, ...), and whether
// a name is one of those.
std::string frame_file_name(size_t index);
bool is_frame_file_name(std::string_view name);

HeadlessResult run_headless(const std::function<void()>& program,
                            const std::vector<ScriptStep>& script, vpc::OutputSink& standard_output,
                            const HeadlessOptions& options);

}  // namespace host::headless
