/*
 * Runs a program on the virtual PC with a host whose idle callback drives the whole run: each idle
 * call either takes one step from the script cursor or lets the virtual clock advance. A wait step
 * only sets a counter, which timer ticks count down, and later steps stay blocked until it reaches
 * zero. Shots and frames both scan the picture out of the VGA and share one failure flag that
 * stops file output. Once the machine's run returns, the result is collected from the host and the
 * machine.
 */
#include "host/headless/headless_runner.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "host/headless/script_cursor.h"
#include "host/pictures/picture_png.h"
#include "host/pictures/png.h"
#include "host/shared/virtual_clock.h"
#include "pc/addresses.h"

namespace host::headless {

namespace {

const uint8_t kCtrlMake = vpc::pc_key(vpc::PcKeyId::kCtrl).make_code;
const uint8_t kLeftShiftMake = vpc::pc_key(vpc::PcKeyId::kLeftShift).make_code;

// A script key without a PC key has no make code, so it goes straight into the keyboard's queue as
// a character and is never held down.
void press(vpc::Keyboard& keyboard, const ScriptKey& k, vpc::Time now) {
  if (k.key == nullptr) {
    keyboard.queue_character(k.character);
    return;
  }
  // Modifiers go down before the key, so that they are already held when its make code arrives.
  // They carry no BIOS character of their own.
  if (k.ctrl) keyboard.press(kCtrlMake, std::nullopt, now);
  if (k.shift) keyboard.press(kLeftShiftMake, std::nullopt, now);
  keyboard.press(k.key->make_code, vpc::bios_character(*k.key, k.shift, k.ctrl), now);
}

// Undoes press in reverse order, the key first and Ctrl last, so the modifiers stay held for as
// long as the key does. A queued character was never held and needs no release.
void release(vpc::Keyboard& keyboard, const ScriptKey& k) {
  if (k.key == nullptr) return;
  keyboard.release(k.key->make_code);
  if (k.shift) keyboard.release(kLeftShiftMake);
  if (k.ctrl) keyboard.release(kCtrlMake);
}

class HeadlessHost : public vpc::Host {
 public:
  HeadlessHost(const std::vector<ScriptStep>& script, const HeadlessOptions& options)
      : cursor_(script), options_(options) {}

  void idle(vpc::Machine& machine) override {
    // One step per call, and the clock does not move in such a call, so steps with no wait between
    // them happen at the same virtual time.
    if (wait_left_ == 0 && !cursor_.done()) {
      run_step(machine, cursor_.next());
      return;
    }
    pass_time(machine);
  }

  size_t frames_saved() const { return frames_saved_; }
  // The first line whose key press, shot or close the program ended before.
  int first_line_left() const { return cursor_.first_line_left(); }
  bool timed_out() const { return timed_out_; }
  bool output_failed() const { return output_failed_; }
  vpc::Time now() const { return clock_.now(); }

 private:
  void say(std::string_view text) const {
    if (options_.message) {
      options_.message(text);
    } else {
      // A string_view need not end in a NUL, so the length goes along as the precision, which
      // printf takes as an int.
      std::fprintf(stderr, "headless: %.*s\n", static_cast<int>(text.size()), text.data());
    }
  }

  void run_step(vpc::Machine& machine, const ScriptStep& step) {
    switch (step.kind) {
      case ScriptStep::Kind::kWait:
        // A wait of 0 leaves the counter at zero, and the next idle call goes straight on to the
        // following step.
        wait_left_ = step.ticks;
        break;
      case ScriptStep::Kind::kDown:
        press(machine.keyboard(), step.key, clock_.now());
        break;
      case ScriptStep::Kind::kUp:
        release(machine.keyboard(), step.key);
        break;
      case ScriptStep::Kind::kShot:
        shoot(machine, step);
        break;
      case ScriptStep::Kind::kClose:
        machine.request_close();
        break;
      case ScriptStep::Kind::kTaps:  // the cursor gives each tap as down, wait and up
        break;
    }
  }

  void shoot(vpc::Machine& machine, const ScriptStep& step) {
    vpc::Picture picture;
    machine.vga().scan_out(&picture);
    if (options_.on_shot_text) options_.on_shot_text(step.path, machine.screen_text(picture));
    // A callback takes the place of the file: nothing is written and the failure flag is not
    // touched.
    if (options_.on_shot) {
      options_.on_shot(step.path, picture);
      return;
    }
    write_picture(step.path, picture, "script line " + std::to_string(step.line) + ": ");
  }

  // The first file that fails is reported, and no file is written after it: a full or
  // read-only disk would fail every frame the same way.
  void write_picture(const std::string& path, const vpc::Picture& picture,
                     const std::string& context) {
    if (output_failed_) return;
    std::string error;
    if (png::write_indexed(path, png::to_indexed_image(picture), &error)) return;
    output_failed_ = true;
    say(context + error + "; writing no more shots or frames");
  }

  void pass_time(vpc::Machine& machine) {
    // The idle time counts from the moment the last line has finished, its wait included.
    if (!script_done_at_ && cursor_.done() && wait_left_ == 0) script_done_at_ = clock_.now();
    // The next event is checked before the clock moves to it, so an event exactly 30 s after the
    // script's end already stops the run and is never delivered.
    if (script_done_at_ &&
        clock_.next_event(machine.keyboard()) >= *script_done_at_ + kIdleTimeout) {
      timed_out_ = true;
      say("the program has been idle for 30 s of virtual time after the script; stopping");
      // The throw leaves the idle call at once, so the flag and the message have to come before
      // it.
      throw vpc::HostStop{kTimeoutStatus};
    }
    const VirtualClock::Step step = clock_.advance(machine);
    // Only timer ticks count towards a wait; an advance that brings just a refresh leaves the
    // counter alone.
    if (step.ticked && wait_left_ > 0) --wait_left_;
    if (step.refreshed && (!options_.frames_directory.empty() || options_.on_frame))
      take_frame(machine);
  }

  void take_frame(vpc::Machine& machine) {
    // The change counter is a cheap test that avoids scanning out an untouched screen. The first
    // frame has nothing to be compared with and is taken regardless.
    if (frames_saved_ > 0 && machine.vga().changes() == changes_at_last_frame_) return;
    // Stored before the pictures are compared, so that a change which leaves the picture the same
    // is not scanned out again at the next refresh.
    changes_at_last_frame_ = machine.vga().changes();
    vpc::Picture picture;
    machine.vga().scan_out(&picture);
    if (frames_saved_ > 0 && picture == last_frame_) return;
    if (!options_.frames_directory.empty())
      write_picture((options_.frames_directory / frame_file_name(frames_saved_)).string(), picture,
                    "");
    if (options_.on_frame) options_.on_frame(picture, clock_.now());
    // The move empties the local picture, so it comes after the file and the callback have used
    // it.
    last_frame_ = std::move(picture);
    // Raised last because the old value is the index in the file name: the first picture is number
    // 0.
    ++frames_saved_;
  }

  ScriptCursor cursor_;
  // Held by reference, so the options must outlive the host.
  const HeadlessOptions& options_;
  uint32_t wait_left_ = 0;
  VirtualClock clock_;
  std::optional<vpc::Time> script_done_at_;
  bool timed_out_ = false;
  bool output_failed_ = false;
  size_t frames_saved_ = 0;
  // Has no meaning until frames_saved_ is above zero.
  uint64_t changes_at_last_frame_ = 0;
  vpc::Picture last_frame_;
};

}  // namespace

std::string frame_file_name(size_t index) {
  char name[32];
  // Five digits are a minimum: index 123456 gives six. Even a 20-digit index needs 6 + 20 + 4
  // characters and the NUL, 31 bytes in all, and fits.
  std::snprintf(name, sizeof name, "frame_%05zu.png", index);
  return name;
}

bool is_frame_file_name(std::string_view name) {
  constexpr std::string_view kStart = "frame_";
  constexpr std::string_view kEnd = ".png";
  // The shortest match has 6 + 5 + 4 = 15 characters. The length test also keeps the start and the
  // end from overlapping, so the subtraction below cannot wrap around.
  if (name.size() < kStart.size() + 5 + kEnd.size() || !name.starts_with(kStart) ||
      !name.ends_with(kEnd))
    return false;
  const std::string_view digits =
      name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

HeadlessResult run_headless(const std::function<void()>& program,
                            const std::vector<ScriptStep>& script, vpc::OutputSink& standard_output,
                            const HeadlessOptions& options) {
  HeadlessHost host(script, options);
  vpc::MachineConfig config;
  config.current_directory = options.directory;
  config.free_memory = options.free_memory;
  config.tick_after_each_port_write = options.tick_after_each_port_write;
  // The machine keeps screen text only when a callback is there to receive it.
  config.keep_screen_text = static_cast<bool>(options.on_shot_text);
  config.blank_font = options.blank_font;
  // On the heap: a stack that cannot grow under a memory limit would end the process
  // with SIGSEGV where an allocation that fails throws.
  const auto owned_machine = std::make_unique<vpc::Machine>(config, host, standard_output);
  vpc::Machine& machine = *owned_machine;

  HeadlessResult result;
  result.status = machine.run(program);
  result.timed_out = host.timed_out();
  result.output_failed = host.output_failed();
  result.frames_saved = host.frames_saved();
  result.first_line_left = host.first_line_left();
  // Read after the run while the machine still exists, so these values show what the program left
  // behind.
  result.tick_vector = machine.vector(vpc::kTimerTickVector);
  result.open_files = machine.files().open_files();
  result.memory_blocks = machine.memory().blocks_in_use();
  result.ticks = machine.tick_counter();
  result.end_time = host.now();
  return result;
}

}  // namespace host::headless
