#pragma once
// The machine's picture on the page's canvas, at 4:3 in the room the page gives it, fitted
// here to the canvas's device pixels as the window fits it (PictureScaler), so that the
// page puts each picture on the screen in one copy.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/shared/motion_hold.h"
#include "host/shared/picture_scaler.h"
#include "host/shared/present_throttle.h"
#include "host/web/page.h"
#include "pc/machine.h"

namespace host::web {

class PageScreen {
 public:
  // Whether the VGA has changed since the canvas was last drawn.
  bool pending(const vpc::Machine& machine) const { return throttle_.pending(machine.vga()); }
  // Whether it has, and the reader's hold on the motion lets present() show it now (a
  // held picture waits for the program to wait for a key, not for the clock).
  bool may_show_pending(const vpc::Machine& machine) const {
    return pending(machine) && MotionHold::may_show(machine, page_holds_motion());
  }
  // The earliest time at which present() shows anything.
  vpc::Time next_present() const { return throttle_.next_present(); }
  // At `now`: puts the current picture on the canvas if it changed and a refresh period
  // has passed since the last present (the VGA's 70 a second), as the reader's hold on
  // the motion lets it, with the text it shows beside it.
  void present(vpc::Machine& machine, vpc::Time now);
  // Puts the current picture on the canvas if it changed, whatever the pace: when a
  // program has ended, or a test looks.
  void present_now(vpc::Machine& machine) { present(machine, throttle_.next_present()); }
  // A new machine: its first picture is shown whatever the last one was.
  void start_run() {
    throttle_ = PresentThrottle{};
    hold_ = MotionHold{};
    shown_index_changes_.reset();
    text_source_.reset();
  }
  // The room for the picture is now width x height device pixels.
  void resize(int width, int height);
  // Shows `picture` as it would the machine's (a test's own picture).
  void show(const vpc::Picture& picture) {
    shown_ = picture;
    shown_index_changes_.reset();
    draw();
  }

 private:
  void show_text(vpc::Machine& machine, const vpc::Picture& picture);
  // The picture shown last, fitted to the area again.
  void draw();

  // The pixels of a band of the canvas's rows drawn and handed on at a time.
  static constexpr size_t kBandBytes = 256 * 1024;

  PresentThrottle throttle_;
  MotionHold hold_;
  PictureScaler scaler_{RowWidener::chosen_at_start(), PictureScaler::Pixels::rgba8888};
  vpc::Picture shown_;  // the picture shown last, for a new area
  // The VGA's count of pixel changes when shown_ took the machine's pixels.
  std::optional<uint64_t> shown_index_changes_;
  // What the text last given to the page was made from: the pixels and the runs.
  struct TextSource {
    uint64_t index_changes = 0;
    uint64_t run_changes = 0;
    friend bool operator==(const TextSource&, const TextSource&) = default;
  };
  std::optional<TextSource> text_source_;
  int width_ = 0, height_ = 0;  // the area, in device pixels
  std::vector<uint32_t> pixels_;
  std::string text_;     // the text last given to the page
  std::string heading_;  // the newest heading last given to the page
};

}  // namespace host::web
