#include "host/window/sdl_window.h"

#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "host/shared/key_backlog.h"
#include "host/shared/keyboard_input.h"
#include "host/shared/output_sinks.h"
#include "host/shared/present_throttle.h"
#include "host/shared/process_start.h"
#include "host/shared/tick_schedule.h"
#include "host/window/display_loss.h"
#include "host/window/event_wait.h"
#include "host/window/file_refusal.h"
#include "host/window/latency_trace.h"
#include "host/window/sdl_clock.h"
#include "host/window/sdl_display.h"
#include "host/window/sdl_keys.h"
#include "host/window/window_commands.h"
#include "host/window/window_screenshot.h"
#include "pc/machine.h"

namespace host::window {

namespace {

bool window_gone() {
  return display_lost() || window_destroyed();
}

// The machine's host in a window. All of its work happens in idle(), on the program's
// stack, whenever the program waits: time passes there, the picture is shown, and the
// window's events arrive. Between two events or deadlines it sleeps in
// EventWait::next.
class WindowHost : public vpc::Host {
 public:
  // With trace_latency, each key press that changes the picture reports on standard error
  // how long it took from the key's arrival to the end of the present that shows it.
  WindowHost(Display& display, EventWait& events, const char* title, bool trace_latency)
      : display_(display), events_(events), title_(title), latency_(trace_latency) {}

  // Memory that runs out in the window's own work is a close of the window: the program
  // still ends as on a close, and on apply's closing screen that saves the answers.
  void idle(vpc::Machine& machine) override {
    try {
      idle_once(machine);
    } catch (const std::bad_alloc&) {
      if (!out_of_memory_) say_out_of_memory(title_);
      out_of_memory_ = true;
      backlog_.clear();
      close(machine);
    }
  }

  bool out_of_memory() const { return out_of_memory_; }

 private:
  void idle_once(vpc::Machine& machine) {
    if (window_gone()) return idle_without_display(machine);
    pass_time(machine);
    refresh(machine);
    if (hand_over_keys(machine)) return;  // keys for the program to read now
    const int timeout = wait_milliseconds(clock_.now(), next_deadline(machine));
    SDL_Event event;
    if (events_.next(&event, timeout) && !window_gone()) {
      handle(event, machine);
      while (SDL_PollEvent(&event) != 0 && !window_gone()) handle(event, machine);
    }
    if (events_.close_signalled()) close(machine);
    if (window_gone()) close_for_gone_window(machine);
    pass_time(machine);
    hand_over_keys(machine);
  }

  // Keys arrive in bursts; the PC takes them as its BIOS queue has room.
  bool hand_over_keys(vpc::Machine& machine) {
    return backlog_.hand_over(keys_, machine.keyboard(), clock_.now());
  }

  // Delivers the ticks and key repeats that are due.
  void pass_time(vpc::Machine& machine) {
    const vpc::Time now = clock_.now();
    machine.keyboard().run_repeats(now);
    for (uint64_t n = ticks_.take_due(now); n > 0; --n) machine.timer_tick();
  }

  bool picture_pending(const vpc::Machine& machine) const {
    return display_.presents() && (throttle_.pending(machine.vga()) || redraw_);
  }

  vpc::Time next_deadline(vpc::Machine& machine) const {
    // Ticks that nothing of the program sees need not wake the window.
    vpc::Time deadline = machine.ticks_unobserved() ? kNoDeadline : ticks_.next();
    if (const auto repeat = machine.keyboard().next_repeat())
      deadline = std::min(deadline, *repeat);
    if (picture_pending(machine)) deadline = std::min(deadline, throttle_.next_present());
    return deadline;
  }

  // Shows the picture if it changed since it was last shown, at most once a refresh
  // period, and only while the window can be seen.
  void refresh(const vpc::Machine& machine) {
    if (!picture_pending(machine)) {
      latency_.no_new_picture();
      return;
    }
    switch (throttle_.take(machine.vga(), clock_.now())) {
      case PresentThrottle::Outcome::kTooSoon:
        return;
      case PresentThrottle::Outcome::kNewPicture:
        redraw_ = false;
        display_.show(throttle_.picture());
        latency_.picture_shown(clock_.now());
        return;
      case PresentThrottle::Outcome::kSamePicture:
        latency_.no_new_picture();
        break;
      case PresentThrottle::Outcome::kUnchanged:
        break;
    }
    if (redraw_) {
      redraw_ = false;
      display_.redraw(throttle_.picture());
    }
  }

  void handle(const SDL_Event& event, vpc::Machine& machine) {
    if (display_.visibility_event(event)) redraw_ = true;
    note_window_system_event(event);
    switch (event.type) {
      case SDL_QUIT:
        close(machine);
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            close(machine);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            backlog_.focus_lost(keys_, machine.keyboard());
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            redraw_ = true;
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
        if (const WindowCommand command = window_command(event.key);
            command != WindowCommand::kNone) {
          if (event.key.repeat == 0) carry_out(command);
          break;
        }
        backlog_.key_down(host_key_event(event.key));
        if (event.key.repeat == 0)
          latency_.key_pressed(clock_.now(), SDL_GetTicks() - event.key.timestamp);
        break;
      case SDL_KEYUP:
        backlog_.key_up(event.key.keysym.scancode);
        break;
      case SDL_TEXTINPUT:
        backlog_.text_input(event.text.text);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_MIDDLE) paste(true);
        break;
      default:
        break;
    }
  }

  void carry_out(WindowCommand command) {
    switch (command) {
      case WindowCommand::kToggleFullscreen:
        display_.toggle_fullscreen();
        break;
      case WindowCommand::kScreenshot:
        save_screenshot(title_, throttle_.picture());
        break;
      case WindowCommand::kPaste:
        paste(false);
        break;
      case WindowCommand::kNone:
        break;
    }
  }

  // A paste that types nothing, or only its start, says so: the user cannot tell from the
  // form alone.
  void paste(bool primary_selection) {
    const char* source = primary_selection ? "selection" : "clipboard";
    const std::string text = clipboard_text(primary_selection);
    if (text.empty()) {
      std::fprintf(stderr, "%s: nothing was pasted: the %s gave no text\n", title_, source);
      return;
    }
    const size_t left_out = backlog_.paste(text);
    if (left_out > 0)
      std::fprintf(stderr,
                   "%s: the paste was cut short: at most %zu pasted characters wait to be "
                   "typed, and %zu were left out\n",
                   title_, KeyBacklog::kPasteLimit, left_out);
  }

  // The display or the window went away: the window closes as with its close button, and
  // the program runs on to its end in real time, with nothing more to show or to read.
  void close_for_gone_window(vpc::Machine& machine) {
    if (!gone_window_noted_) {
      gone_window_noted_ = true;
      std::fprintf(stderr,
                   display_lost() ? "%s: the display was lost; closing the window\n"
                                  : "%s: another program destroyed the window; closing it\n",
                   title_);
    }
    close(machine);
  }

  void idle_without_display(vpc::Machine& machine) {
    close_for_gone_window(machine);
    pass_time(machine);
    vpc::Time deadline = ticks_.next();
    if (const auto repeat = machine.keyboard().next_repeat())
      deadline = std::min(deadline, *repeat);
    std::this_thread::sleep_for(
        std::chrono::milliseconds(wait_milliseconds(clock_.now(), deadline)));
    pass_time(machine);
  }

  // The close button: Ctrl-Break for the program, once; the window goes at once.
  void close(vpc::Machine& machine) {
    if (close_requested_) return;
    close_requested_ = true;
    machine.request_close();
    backlog_.clear();  // what was typed before the close is not typed after it
    keys_.release_all(machine.keyboard());
    // A window on a lost display, or destroyed, is gone already; SDL would wait for X to
    // confirm that it is hidden.
    if (!window_gone()) display_.hide();
  }

  Display& display_;
  EventWait& events_;
  const char* title_;
  RealTimeClock clock_;
  TickSchedule ticks_;
  KeyboardInput keys_;
  KeyBacklog backlog_;
  LatencyTrace latency_;
  bool close_requested_ = false;
  bool gone_window_noted_ = false;
  bool out_of_memory_ = false;
  bool redraw_ = true;
  PresentThrottle throttle_;
};

}  // namespace

namespace {

// The window of a display that went away: kept, not destroyed (see run_in_window).
Display* abandoned_display = nullptr;

void say_no_window(const char* reason) {
  std::fprintf(stderr,
               "cannot open a window: %s; the headless runner build/bin/headless works "
               "without a display\n",
               reason);
}

// SDL falls back to drivers that show nothing when there is no display; a window nobody
// can see or type into is no window, unless SDL_VIDEODRIVER asked for one of them.
bool invisible_driver_by_default() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return true;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy") return false;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return asked == nullptr || name != asked;
}

// With no runtime directory to look for a compositor in, libwayland prints an error of
// its own on standard error before SDL goes on to its next driver, and the user reads
// that instead of the message below. Where no Wayland display can be reached, SDL is
// not asked to try one, unless the user named the drivers. Whether it was skipped.
bool skip_unreachable_wayland() {
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr) return false;
  const char* socket = std::getenv("WAYLAND_DISPLAY");
  if (socket != nullptr && socket[0] == '/') return false;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  if (runtime != nullptr && runtime[0] == '/' && std::filesystem::is_directory(runtime, ec))
    return false;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "wayland") continue;
    drivers += (drivers.empty() ? "" : ",") + name;
  }
  return SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str()) == SDL_TRUE;
}

// Whether the address space has room for a display to open. X's libraries do not check
// all they allocate (its locale database, read as SDL opens the display, crashes when
// memory runs out part way through), so a window is tried only with room to spare.
bool room_for_a_display() {
  constexpr size_t kDisplayRoomBytes = 4u << 20;
  void* room = ::mmap(nullptr, kDisplayRoomBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (room == MAP_FAILED) return false;
  ::munmap(room, kDisplayRoomBytes);
  return true;
}

}  // namespace

int run_in_window(const char* title, void (*program)(), bool fullscreen) {
  if (!room_for_a_display()) {
    say_out_of_memory(title);
    return kOutOfMemoryStatus;
  }
  // SDL's error names only the last of the drivers it was given to try.
  const bool drivers_named_here = skip_unreachable_wayland();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    say_no_window(drivers_named_here ? "no display was found" : SDL_GetError());
    return 1;
  }
  if (invisible_driver_by_default()) {
    say_no_window("no display was found");
    SDL_Quit();
    return 1;
  }
  int status = 1;
  FileRefusal refusal(title);
  auto display = std::make_unique<Display>();
  {
    std::string error;
    if (!display->open(std::string("vorkelan ") + title, &error)) {
      say_no_window(error.c_str());
      display.reset();
      SDL_Quit();
      return 1;
    }
    watch_for_display_loss(display->window());
    if (fullscreen) display->toggle_fullscreen();
    SDL_StartTextInput();
    EventWait events(display->window());
    WindowHost host(*display, events, title, std::getenv("VORKELAN_TRACE_LATENCY") != nullptr);
    FdSink standard_output(STDOUT_FILENO);
    vpc::MachineConfig config;
    config.current_directory = ".";
    config.on_create_refused = [&refusal](const std::filesystem::path& path, int host_error) {
      refusal.note(path, host_error);
    };
    // On the heap: a stack that cannot grow under a memory limit would end the process
    // with SIGSEGV where an allocation that fails throws.
    const auto machine = std::make_unique<vpc::Machine>(config, host, standard_output);
    try {
      status = machine->run(program);
      if (host.out_of_memory()) status = kOutOfMemoryStatus;
    } catch (const std::bad_alloc&) {
      if (!window_gone()) display->hide();
      say_out_of_memory(title);
      status = kOutOfMemoryStatus;
    } catch (const std::exception& e) {
      // The window goes first (out of full screen), then the message.
      if (!window_gone()) display->hide();
      std::fprintf(stderr, "%s: %s\n", title, e.what());
      status = 1;
    }
  }
  if (refusal.unseen() && !window_gone()) {
    display->hide();
    refusal.show();
  }
  if (window_gone()) {
    // Nothing to take down on a display that is gone, and SDL's other connections to it
    // would end the process in Xlib's default handler; nor of a window destroyed, whose
    // destruction SDL would ask for again after putting Xlib's default error handler
    // back. The process ends as it is, the window kept where a leak check still finds it.
    abandoned_display = display.release();
    return status;
  }
  display.reset();
  SDL_Quit();
  return status;
}

}  // namespace host::window
