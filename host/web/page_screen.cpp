/*
 * Passes new pictures from the throttle to the canvas as RGBA, and sizes that canvas.
 */
#include "host/web/page_screen.h"

#include "host/shared/picture.h"
#include "host/shared/screen_area.h"
#include "host/web/page.h"

namespace web {

void PageScreen::present(const vpc::Machine& machine, vpc::Time now) {
  // With no new picture, the canvas and rgba_ keep what they had.
  if (throttle_.take(machine.vga(), now) != PresentThrottle::Outcome::kNewPicture) return;
  const vpc::Picture& picture = throttle_.picture();
  to_rgba8888(picture, &rgba_);
  show_picture(rgba_, picture.width, picture.height);
}

void PageScreen::resize(int width, int height) {
  // A room without area leaves the canvas at its last size.
  if (width <= 0 || height <= 0) return;
  const ScreenArea area = four_by_three_area(width, height);
  place_picture(area.width, area.height);
}

}  // namespace web
