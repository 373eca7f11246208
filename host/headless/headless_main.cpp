// headless PROGRAM [--script FILE] [--dir DIR] [--frames DIR] [--record FILE.gif]
//                  [--text FILE] [--memory BYTES]
//
// Runs apply or info on the virtual PC with a virtual clock. Standard output carries the
// program's standard output unchanged, the exit status is the program's, and the runner's
// own messages go to standard error. With --text, FILE gets the text each shot's picture
// shows: a line "shot PATH", one line "X Y TEXT" for each line of text on the screen, and
// an empty line.
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "host/headless/gif_recording.h"
#include "host/headless/headless_runner.h"
#include "host/headless/programs.h"
#include "host/headless/script_file.h"
#include "host/shared/output_file.h"
#include "host/shared/output_sinks.h"
#include "host/shared/process_start.h"
#include "host/shared/screen_lines.h"

namespace {

// The first file in `directory` named as a saved frame is, or "" when there is none.
std::string first_frame_file(const std::filesystem::path& directory) {
  // With an error code, a directory that can't be opened gives an empty range instead of an
  // exception, so the answer is then "".
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    const std::string name = entry.path().filename().string();
    if (host::headless::is_frame_file_name(name)) return name;
  }
  return {};
}

// What the arguments ask for; an empty path means that its option was not given.
struct Command {
  const host::headless::ProgramInfo* program = nullptr;
  host::headless::HeadlessOptions options;
  std::string script_path;
  std::string record_path;
  std::string text_path;
};

// Returns the status along with printing, so that callers can leave with `return usage()`.
int usage() {
  std::fprintf(stderr,
               "usage: headless PROGRAM [--script FILE] [--dir DIR] [--frames DIR] "
               "[--record FILE.gif] [--text FILE] [--memory BYTES]\n"
               "  PROGRAM is apply or info\n");
  return 2;
}

// The command the arguments ask for, or the exit status to leave with once the reason
// has been printed.
std::variant<Command, int> parse_arguments(int argc, char** argv) {
  if (argc < 2) return usage();
  Command command;
  command.program = host::headless::find_program(argv[1]);
  if (command.program == nullptr) {
    std::fprintf(stderr, "headless: no program named \"%s\"\n", argv[1]);
    return usage();
  }
  host::headless::HeadlessOptions& options = command.options;
  // Every option takes a value, so the loop steps over two arguments at a time, and a flag in last
  // place gets the usage text. An option given twice keeps its last value.
  for (int i = 2; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    if (flag == "--script") {
      command.script_path = value;
    } else if (flag == "--dir") {
      options.directory = value;
    } else if (flag == "--frames") {
      options.frames_directory = value;
    } else if (flag == "--record") {
      // At least 5 characters, so that a name stands before the extension: "a.gif" passes, ".gif"
      // does not.
      if (value.size() < 5 || value.substr(value.size() - 4) != ".gif") {
        std::fprintf(stderr, "headless: --record needs a file name ending in .gif\n");
        return 2;
      }
      command.record_path = value;
    } else if (flag == "--text") {
      command.text_path = value;
    } else if (flag == "--memory") {
      uint64_t bytes = 0;
      const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), bytes);
      // A number too large for 64 bits is let through here, because from_chars still moves ptr
      // past all its digits; the next test then answers it with the limit message. "12x", "-1" and
      // an empty value are no plain numbers and get the usage text.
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
      // The limit test above keeps the value within 32 bits.
      options.free_memory = static_cast<uint32_t>(bytes);
    } else {
      return usage();
    }
  }
  return command;
}

// Everything that can be refused is handled before the program starts: script, frames directory,
// recording and text file, each failure leaving with status 2. The callbacks put into options
// refer to locals of this function, so they must not be called once it has returned.
int run(Command& command) {
  host::headless::HeadlessOptions& options = command.options;
  std::string script_text;
  if (!command.script_path.empty()) {
    std::string reason;
    std::optional<std::string> text =
        host::headless::read_script_file(command.script_path, &reason);
    if (!text) {
      std::fprintf(stderr, "headless: cannot read the script %s: %s\n", command.script_path.c_str(),
                   reason.c_str());
      return 2;
    }
    script_text = std::move(*text);
  }
  host::headless::ScriptError error;
  // Without --script the text is empty and still goes through the parser, so the run below has a
  // script in either case.
  const auto script = host::headless::parse_script(script_text, &error);
  if (!script) {
    std::fprintf(stderr, "headless: %s line %d: %s\n",
                 command.script_path.empty() ? "script" : command.script_path.c_str(), error.line,
                 error.message.c_str());
    return 2;
  }
  if (!options.frames_directory.empty()) {
    std::error_code ec;
    // A directory that exists already is no error here, which is why the search for earlier frames
    // follows.
    std::filesystem::create_directories(options.frames_directory, ec);
    if (ec) {
      std::fprintf(stderr, "headless: cannot create %s: %s\n", options.frames_directory.c_str(),
                   ec.message().c_str());
      return 2;
    }
    // Refusing a directory with frames keeps those of two runs from mixing.
    if (const std::string earlier = first_frame_file(options.frames_directory); !earlier.empty()) {
      std::fprintf(stderr,
                   "headless: %s holds frames already (%s); give --frames a directory without "
                   "them\n",
                   options.frames_directory.c_str(), earlier.c_str());
      return 2;
    }
  }

  // From here on, a return before finish destroys the recording and so removes its file, as when
  // the text file below can't be opened.
  std::unique_ptr<host::headless::GifRecording> recording;
  if (!command.record_path.empty()) {
    std::string reason;
    recording = host::headless::GifRecording::create(command.record_path, &reason);
    if (!recording) {
      std::fprintf(stderr, "headless: cannot record: %s\n", reason.c_str());
      return 2;
    }
    // Each picture's delay is known only when the next one arrives or the recording is finished,
    // so the time is passed on with it.
    options.on_frame = [&recording](const vpc::Picture& picture, vpc::Time at) {
      recording->add(picture, at);
    };
  }

  std::optional<host::FdSink> text_file;
  int text_fd = -1;
  bool text_failed = false;
  if (!command.text_path.empty()) {
    std::string reason;
    text_fd = host::open_output_file(command.text_path, &reason);
    if (text_fd < 0) {
      std::fprintf(stderr, "headless: cannot write the text: %s\n", reason.c_str());
      return 2;
    }
    text_file.emplace(text_fd);
    options.on_shot_text = [&](const std::string& path, std::span<const vpc::TextRun> runs) {
      const std::string block =
          "shot " + path + "\n" + host::format_screen_lines(host::screen_lines(runs)) + "\n";
      int write_error = 0;
      const auto bytes = std::span(reinterpret_cast<const uint8_t*>(block.data()), block.size());
      // A short write counts as a failure. After the first one later blocks are skipped, so the
      // message appears once, while the program itself runs on to its end.
      if (!text_failed && text_file->write(bytes, &write_error) != bytes.size()) {
        std::fprintf(stderr, "headless: cannot write %s: %s\n", command.text_path.c_str(),
                     std::strerror(write_error));
        text_failed = true;
      }
    };
  }

  host::FdSink standard_output(STDOUT_FILENO);
  const host::headless::HeadlessResult result =
      run_headless(command.program->entry, *script, standard_output, options);
  // Failures are gathered instead of returned at once, so that the recording is still finished and
  // the text file closed.
  bool output_failed = result.output_failed || text_failed;
  if (recording) {
    std::string reason;
    // The run's end time gives the last picture its delay. Without this call the destructor would
    // treat the recording as unfinished and delete it.
    if (!recording->finish(result.end_time, &reason)) {
      std::fprintf(stderr, "headless: the recording failed: %s\n", reason.c_str());
      output_failed = true;
    }
  }
  // Some file systems report a failed write only at close, so an error here counts as lost output
  // as well.
  if (text_fd >= 0 && ::close(text_fd) != 0) {
    std::fprintf(stderr, "headless: cannot write %s: %s\n", command.text_path.c_str(),
                 std::strerror(errno));
    output_failed = true;
  }
  // Script lines count from 1, so 0 can stand for a script that was used up. The message is only a
  // notice and leaves the exit status as it is.
  if (result.first_line_left > 0)
    std::fprintf(stderr, "headless: the program ended before script line %d\n",
                 result.first_line_left);
  // Failed output outranks the program's own status: a program that ended with 0 still gives
  // kOutputFailedStatus when its recording could not be written.
  return output_failed ? host::headless::kOutputFailedStatus : result.status;
}

}  // namespace

// Memory running out anywhere ends the run with a status of its own; what was being
// written is removed as the stack unwinds (an unfinished recording removes its file).
int main(int argc, char** argv) {
  host::begin_host_process("headless");
  try {
    std::variant<Command, int> parsed = parse_arguments(argc, argv);
    // An int in the variant means that the reason has been printed already, so only the status is
    // left to pass on.
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    return run(std::get<Command>(parsed));
  } catch (const std::bad_alloc&) {
    host::say_out_of_memory("headless");
    return host::kOutOfMemoryStatus;
  }
}
