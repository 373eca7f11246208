#pragma once
// Where a host puts the VGA picture: at 4:3, as a VGA monitor showed every mode (320x200
// and 320x400 alike), as large as fits, centred, with black bars beside or above and
// below it.

namespace host {

// A rectangle in output pixels.
struct ScreenArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

// The 4:3 area in an output of this size, rounded to the nearest pixel.
ScreenArea four_by_three_area(int output_width, int output_height);

// The whole-number enlargement for a picture dimension to cover an output dimension:
// ceil(output / picture), at least 1. A host enlarges the picture by it with
// nearest-neighbour sampling first, so that every picture pixel becomes an even block,
// and only then fits it to the area.
int prescale_factor(int output, int picture);

}  // namespace host
