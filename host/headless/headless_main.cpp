// headless PROGRAM [--script FILE] [--dir DIR] [--frames DIR] [--record FILE.gif]
//                  [--memory BYTES]
//
// Runs apply or info on the virtual PC with a virtual clock. Standard output carries the
// program's standard output unchanged, the exit status is the program's, and the runner's
// own messages go to standard error.
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "host/headless/gif_recording.h"
#include "host/headless/headless_runner.h"
#include "host/headless/script_file.h"
#include "host/programs/programs.h"
#include "host/shared/output_sinks.h"
#include "host/shared/process_start.h"

namespace {

// The first file in `directory` named as a saved frame is, or "" when there is none.
std::string first_frame_file(const std::filesystem::path& directory) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    const std::string name = entry.path().filename().string();
    if (is_frame_file_name(name)) return name;
  }
  return {};
}

int usage() {
  std::fprintf(stderr,
               "usage: headless PROGRAM [--script FILE] [--dir DIR] [--frames DIR] "
               "[--record FILE.gif] [--memory BYTES]\n  PROGRAM is apply or info\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  begin_host_process();
  if (argc < 2) return usage();
  const ProgramInfo* program = find_program(argv[1]);
  if (program == nullptr) {
    std::fprintf(stderr, "headless: no program named \"%s\"\n", argv[1]);
    return usage();
  }
  HeadlessOptions options;
  std::string script_path;
  std::string record_path;
  for (int i = 2; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    if (flag == "--script") {
      script_path = value;
    } else if (flag == "--dir") {
      options.directory = value;
    } else if (flag == "--frames") {
      options.frames_directory = value;
    } else if (flag == "--record") {
      if (value.size() < 5 || value.substr(value.size() - 4) != ".gif") {
        std::fprintf(stderr, "headless: --record needs a file name ending in .gif\n");
        return 2;
      }
      record_path = value;
    } else if (flag == "--memory") {
      uint64_t bytes = 0;
      const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), bytes);
      if ((ec != std::errc{} && ec != std::errc::result_out_of_range) ||
          ptr != value.data() + value.size())
        return usage();
      if (ec == std::errc::result_out_of_range || bytes > vpc::kConventionalMemoryBytes) {
        std::fprintf(stderr,
                     "headless: --memory takes at most %u bytes, the 640 KB of conventional "
                     "memory a DOS program can be given\n",
                     static_cast<unsigned>(vpc::kConventionalMemoryBytes));
        return 2;
      }
      options.free_memory = static_cast<uint32_t>(bytes);
    } else {
      return usage();
    }
  }

  std::string script_text;
  if (!script_path.empty()) {
    std::string reason;
    std::optional<std::string> text = read_script_file(script_path, &reason);
    if (!text) {
      std::fprintf(stderr, "headless: cannot read the script %s: %s\n", script_path.c_str(),
                   reason.c_str());
      return 2;
    }
    script_text = std::move(*text);
  }
  ScriptError error;
  const auto script = parse_script(script_text, &error);
  if (!script) {
    std::fprintf(stderr, "headless: %s line %d: %s\n",
                 script_path.empty() ? "script" : script_path.c_str(), error.line,
                 error.message.c_str());
    return 2;
  }
  if (!options.frames_directory.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options.frames_directory, ec);
    if (ec) {
      std::fprintf(stderr, "headless: cannot create %s: %s\n", options.frames_directory.c_str(),
                   ec.message().c_str());
      return 2;
    }
    if (const std::string earlier = first_frame_file(options.frames_directory); !earlier.empty()) {
      std::fprintf(stderr,
                   "headless: %s holds frames already (%s); give --frames a directory without "
                   "them\n",
                   options.frames_directory.c_str(), earlier.c_str());
      return 2;
    }
  }

  std::unique_ptr<GifRecording> recording;
  if (!record_path.empty()) {
    std::string reason;
    recording = GifRecording::create(record_path, &reason);
    if (!recording) {
      std::fprintf(stderr, "headless: cannot record: %s\n", reason.c_str());
      return 2;
    }
    options.on_frame = [&recording](const vpc::Picture& picture, vpc::Time at) {
      recording->add(picture, at);
    };
  }

  FdSink standard_output(STDOUT_FILENO);
  const HeadlessResult result = run_headless(program->entry, *script, standard_output, options);
  bool output_failed = result.output_failed;
  if (recording) {
    std::string reason;
    if (!recording->finish(result.end_time, &reason)) {
      std::fprintf(stderr, "headless: the recording failed: %s\n", reason.c_str());
      output_failed = true;
    }
  }
  if (result.first_line_left > 0)
    std::fprintf(stderr, "headless: the program ended before script line %d\n",
                 result.first_line_left);
  return output_failed ? kOutputFailedStatus : result.status;
}
