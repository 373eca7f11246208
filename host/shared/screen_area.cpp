/*
 * Fits a 4:3 picture into an output and picks its whole-number enlargement, in integer arithmetic
 * only.
 */
#include "host/shared/screen_area.h"

#include <algorithm>

namespace host {

ScreenArea four_by_three_area(int output_width, int output_height) {
  ScreenArea area{0, 0, output_width, output_height};
  if (output_width * 3 > output_height * 4) {
    // At 1920x1080 this gives 4321 / 3 = 1440, leaving bars of 240 at each side.
    area.width = (output_height * 4 + 1) / 3;  // rounded to the nearest pixel
    area.x = (output_width - area.width) / 2;
  } else {
    area.height = (output_width * 3 + 2) / 4;
    area.y = (output_height - area.height) / 2;
  }
  return area;
}

int prescale_factor(int output, int picture) {
  if (picture <= 0) return 1;
  return std::max(1, (output + picture - 1) / picture);
}

}  // namespace host
