#include "host/web/page_screen.h"

#include <algorithm>

#include "host/shared/cp437.h"
#include "host/shared/screen_area.h"
#include "host/shared/screen_lines.h"
#include "host/web/page.h"

namespace host::web {

void PageScreen::present(vpc::Machine& machine, vpc::Time now) {
  const bool hold = page_holds_motion();
  if (!MotionHold::may_show(machine, hold)) return;
  if (throttle_.take(machine.vga(), now) == PresentThrottle::Outcome::kTooSoon) return;
  const vpc::Picture* picture =
      hold_.next(throttle_.picture(), machine.vga().index_changes(), hold);
  if (picture == nullptr) return;
  // The VGA's pixels are the ones shown while its count of their changes stays.
  const uint64_t index_changes = machine.vga().index_changes();
  if (shown_index_changes_ == index_changes) {
    shown_.palette = picture->palette;
  } else {
    shown_ = *picture;
    shown_index_changes_ = index_changes;
  }
  draw();
  show_text(machine, *picture);
}

void PageScreen::draw() {
  if (shown_.width == 0 || width_ == 0) return;
  // In bands that stay in the processor's cache from their drawing to the page's copy.
  const size_t row_bytes = static_cast<size_t>(width_) * sizeof(uint32_t);
  const int band =
      static_cast<int>(std::clamp<size_t>(kBandBytes / row_bytes, 1, static_cast<size_t>(height_)));
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(band));
  scaler_.start(shown_, width_, height_);
  for (int first = 0; first < height_; first += band) {
    const int rows = std::min(band, height_ - first);
    scaler_.draw_rows(first, rows, pixels_.data(), width_);
    // Each pixel's bytes are R, G, B, 255 in memory, as ImageData takes them.
    show_picture_rows(
        {reinterpret_cast<const uint8_t*>(pixels_.data()), row_bytes * static_cast<size_t>(rows)},
        width_, height_, first);
  }
}

void PageScreen::show_text(vpc::Machine& machine, const vpc::Picture& picture) {
  // The same pixels and the same runs show the same text: under a palette that cycles,
  // the text of every picture is the last one's.
  const TextSource source{machine.vga().index_changes(), machine.screen_text_changes()};
  if (text_source_ == source) return;
  text_source_ = source;
  const std::vector<vpc::TextRun>& runs = machine.screen_text(picture);
  const auto newest = std::find_if(runs.rbegin(), runs.rend(),
                                   [](const vpc::TextRun& run) { return run.heading(); });
  std::string heading = newest == runs.rend() ? std::string() : utf8_from_cp437(newest->text);
  if (heading != heading_) {
    heading_ = std::move(heading);
    show_newest_heading(heading_);
  }
  std::string text;
  for (const ScreenLine& line : screen_lines(runs))
    text += (line.heading ? "1 " : "0 ") + std::to_string(line.x) + " " + std::to_string(line.y) +
            " " + line.text + "\n";
  if (text == text_) return;
  text_ = std::move(text);
  show_screen_text(text_);
}

void PageScreen::resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  const ScreenArea area = four_by_three_area(width, height);
  width_ = area.width;
  height_ = area.height;
  place_picture(width_, height_);
  draw();
}

}  // namespace host::web
