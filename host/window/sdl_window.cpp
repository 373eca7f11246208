#include "host/window/sdl_window.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "host/shared/keyboard_input.h"
#include "host/shared/output_sinks.h"
#include "host/shared/present_throttle.h"
#include "host/shared/tick_schedule.h"
#include "host/window/sdl_clock.h"
#include "host/window/sdl_display.h"
#include "host/window/sdl_keys.h"
#include "pc/machine.h"

namespace {

// The machine's host in a window. All of its work happens in idle(), on the program's
// stack, whenever the program waits: time passes there, the picture is shown, and the
// window's events arrive. Between two events or deadlines it sleeps in
// SDL_WaitEventTimeout.
class WindowHost : public vpc::Host {
 public:
  // With trace_latency, each key press that changes the picture reports on standard error
  // how long it took from the key's arrival to the end of the present that shows it.
  WindowHost(Display& display, bool trace_latency)
      : display_(display), trace_latency_(trace_latency) {}

  void idle(vpc::Machine& machine) override {
    pass_time(machine);
    refresh(machine);
    const int timeout = wait_milliseconds(clock_.now(), next_deadline(machine));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout) != 0) {
      handle(event, machine);
      while (SDL_PollEvent(&event) != 0) handle(event, machine);
    }
    pass_time(machine);
  }

 private:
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
      key_pending_ = false;  // the program took the key without changing the picture
      return;
    }
    switch (throttle_.take(machine.vga(), clock_.now())) {
      case PresentThrottle::Outcome::kTooSoon:
        return;
      case PresentThrottle::Outcome::kNewPicture:
        redraw_ = false;
        display_.show(throttle_.picture());
        report_latency();
        return;
      case PresentThrottle::Outcome::kSamePicture:
        key_pending_ = false;
        break;
      case PresentThrottle::Outcome::kUnchanged:
        break;
    }
    if (redraw_) {
      redraw_ = false;
      display_.redraw();
    }
  }

  void handle(const SDL_Event& event, vpc::Machine& machine) {
    if (display_.visibility_event(event)) redraw_ = true;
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
            keys_.release_all(machine.keyboard());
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
        if (is_alt_enter(event.key)) {
          if (event.key.repeat == 0) display_.toggle_fullscreen();
          break;
        }
        keys_.key_down(machine.keyboard(), host_key_event(event.key), clock_.now());
        if (trace_latency_ && event.key.repeat == 0 && !key_pending_) {
          key_pending_ = true;
          key_handled_at_ = clock_.now();
          key_queued_ms_ = SDL_GetTicks() - event.key.timestamp;
        }
        break;
      case SDL_KEYUP:
        keys_.key_up(machine.keyboard(), key_code_name(event.key.keysym.scancode));
        break;
      case SDL_TEXTINPUT:
        keys_.text_input(machine.keyboard(), event.text.text);
        break;
      default:
        break;
    }
  }

  static bool is_alt_enter(const SDL_KeyboardEvent& key) {
    const SDL_Scancode s = key.keysym.scancode;
    return (s == SDL_SCANCODE_RETURN || s == SDL_SCANCODE_KP_ENTER) &&
           (key.keysym.mod & KMOD_ALT) != 0;
  }

  void report_latency() {
    if (!key_pending_) return;
    key_pending_ = false;
    const double ms = static_cast<double>(clock_.now() - key_handled_at_) * 1000.0 /
                      static_cast<double>(vpc::kUnitsPerSecond);
    std::fprintf(stderr, "key to screen: %.2f ms, after %u ms in SDL's event queue\n", ms,
                 key_queued_ms_);
  }

  // The close button: Ctrl-Break for the program, once; the window goes at once.
  void close(vpc::Machine& machine) {
    if (close_requested_) return;
    close_requested_ = true;
    machine.request_close();
    keys_.release_all(machine.keyboard());
    display_.hide();
  }

  Display& display_;
  RealTimeClock clock_;
  TickSchedule ticks_;
  KeyboardInput keys_;
  bool trace_latency_;
  bool key_pending_ = false;
  vpc::Time key_handled_at_ = 0;
  uint32_t key_queued_ms_ = 0;
  bool close_requested_ = false;
  bool redraw_ = true;
  PresentThrottle throttle_;
};

}  // namespace

namespace {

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

}  // namespace

int run_in_window(const char* title, void (*program)()) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    say_no_window(SDL_GetError());
    return 1;
  }
  if (invisible_driver_by_default()) {
    say_no_window("no display was found");
    SDL_Quit();
    return 1;
  }
  int status = 1;
  {
    Display display;
    std::string error;
    if (!display.open(std::string("vorkelan ") + title, &error)) {
      say_no_window(error.c_str());
      SDL_Quit();
      return 1;
    }
    SDL_StartTextInput();
    WindowHost host(display, std::getenv("VORKELAN_TRACE_LATENCY") != nullptr);
    FdSink standard_output(STDOUT_FILENO);
    vpc::MachineConfig config;
    config.current_directory = ".";
    vpc::Machine machine(config, host, standard_output);
    try {
      status = machine.run(program);
    } catch (const std::exception& e) {
      // The window goes first (out of full screen), then the message.
      display.hide();
      std::fprintf(stderr, "%s: %s\n", title, e.what());
      status = 1;
    }
  }
  SDL_Quit();
  return status;
}
