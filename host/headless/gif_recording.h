#pragma once
// A run recorded as an animated GIF: each distinct picture the display showed, with its own
// colour table (the DAC palette of that moment, widened as in the PNG shots) and shown for
// as long as the virtual clock held it, in hundredths of a second. The file loops.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pc/time.h"
#include "pc/vga.h"

struct GifFileType;

namespace host::headless {

class GifRecording {
 public:
  // A recording into a new file at path; nothing, with *error, where it cannot be created.
  static std::unique_ptr<GifRecording> create(const std::string& path, std::string* error);
  GifRecording(const GifRecording&) = delete;
  GifRecording& operator=(const GifRecording&) = delete;
  ~GifRecording();  // removes the file of a recording not finished

  // `picture` is shown from virtual time `at` on (at no earlier than the last picture's).
  // The first picture sets the GIF's size; a later one of another size is cut or padded
  // with colour 0 at the right and bottom.
  void add(const vpc::Picture& picture, vpc::Time at);
  // Ends the recording at virtual time `end`, the last picture shown until then, and
  // closes the file. False, with *error, where a write failed on the way or no picture
  // came; the file is then removed. Throws std::bad_alloc where giflib ran out of memory.
  bool finish(vpc::Time end, std::string* error);

 private:
  GifRecording(GifFileType* gif, std::string path) : gif_(gif), path_(std::move(path)) {}
  void write_pending(vpc::Time until);
  void write_frame(const vpc::Picture& picture, uint16_t delay);

  GifFileType* gif_;
  std::string path_;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> shown_;          // what a viewer shows after the frames written
  std::optional<vpc::Picture> pending_;  // the picture on show, its delay not yet known
  uint64_t hundredths_written_ = 0;      // the delays written so far, added up
  int error_code_ = 0;                   // giflib's first error, 0 for none
};

// Virtual time in hundredths of a second, rounded to the nearest.
inline uint64_t to_hundredths(vpc::Time t) {
  return (t * 100 + vpc::kUnitsPerSecond / 2) / vpc::kUnitsPerSecond;
}

}  // namespace host::headless
