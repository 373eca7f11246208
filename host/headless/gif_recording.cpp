#include "host/headless/gif_recording.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "host/headless/gif_frame.h"
#include "host/shared/output_file.h"
#include "host/shared/picture.h"

namespace host::headless {

namespace {

// The longest delay one GIF frame can carry; a picture shown longer is written again.
constexpr uint64_t kMaxDelay = 65535;

std::string gif_error_text(int code) {
  const char* text = GifErrorString(code);
  return text != nullptr ? text : "GIF error " + std::to_string(code);
}

}  // namespace

std::unique_ptr<GifRecording> GifRecording::create(const std::string& path, std::string* error) {
  // Opened here rather than by giflib, which would make the file readable by its owner
  // only, and would write through a symlink or wait at a FIFO.
  const int fd = open_output_file(path, error);
  if (fd < 0) return nullptr;
  int code = 0;
  GifFileType* gif = EGifOpenFileHandle(fd, &code);  // closes fd when it fails
  if (gif == nullptr) {
    std::remove(path.c_str());
    if (code == E_GIF_ERR_NOT_ENOUGH_MEM) throw std::bad_alloc();
    *error = path + ": " + gif_error_text(code);
    return nullptr;
  }
  EGifSetGifVersion(gif, true);  // GIF89a, for the delays and the loop
  return std::unique_ptr<GifRecording>(new GifRecording(gif, path));
}

// A recording never finished (the run ended in an error) is no GIF to keep.
GifRecording::~GifRecording() {
  if (gif_ == nullptr) return;
  EGifCloseFile(gif_, nullptr);
  std::remove(path_.c_str());
}

void GifRecording::add(const vpc::Picture& picture, vpc::Time at) {
  if (gif_ == nullptr) return;
  if (pending_) {
    write_pending(at);
  } else {
    width_ = picture.width;
    height_ = picture.height;
    if (EGifPutScreenDesc(gif_, width_, height_, 8, 0, nullptr) == GIF_ERROR) {
      error_code_ = gif_->Error;
    }
    // The application extension that makes viewers loop: NETSCAPE2.0, loop count 0.
    static const char kApplication[] = "NETSCAPE2.0";
    static const uint8_t kLoopForever[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, 11, kApplication) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, 3, kLoopForever) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
      if (error_code_ == 0) error_code_ = gif_->Error;
    }
  }
  pending_ = picture;
}

bool GifRecording::finish(vpc::Time end, std::string* error) {
  if (gif_ == nullptr) {
    *error = "the recording was finished before";
    return false;
  }
  const bool shown = pending_.has_value();
  if (shown) write_pending(end);
  int code = 0;
  const bool closed = EGifCloseFile(gif_, &code) == GIF_OK;
  gif_ = nullptr;
  if (error_code_ == 0 && !closed) error_code_ = code;
  if (shown && error_code_ == 0) return true;
  std::remove(path_.c_str());  // not a GIF to keep
  // Memory that ran out in giflib ends the run as it does anywhere else.
  if (error_code_ == E_GIF_ERR_NOT_ENOUGH_MEM) throw std::bad_alloc();
  *error = path_ + ": " + (shown ? gif_error_text(error_code_) : "the run showed no picture");
  return false;
}

// The delay of each frame is what the clock's total in hundredths has grown by since the
// frames before, so the rounding never adds up: all delays together are the run's time
// rounded once.
void GifRecording::write_pending(vpc::Time until) {
  uint64_t delay = to_hundredths(until) - std::min(to_hundredths(until), hundredths_written_);
  hundredths_written_ += delay;
  while (delay > kMaxDelay) {
    write_frame(*pending_, static_cast<uint16_t>(kMaxDelay));
    delay -= kMaxDelay;
  }
  write_frame(*pending_, static_cast<uint16_t>(delay));
}

void GifRecording::write_frame(const vpc::Picture& picture, uint16_t delay) {
  if (error_code_ != 0) return;
  // The picture at the recording's size, and its colours as a viewer shows them.
  std::vector<uint8_t> indices(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
  for (int y = 0; y < std::min(height_, picture.height); ++y) {
    const auto from = picture.indices.begin() + static_cast<ptrdiff_t>(y) * picture.width;
    std::copy_n(from, std::min(width_, picture.width),
                indices.begin() + static_cast<ptrdiff_t>(y) * width_);
  }
  const std::array<uint32_t, 256> packed = xrgb8888_palette(picture);
  std::array<GifColorType, 256> colours{};
  for (size_t i = 0; i < colours.size(); ++i)
    colours[i] =
        GifColorType{static_cast<GifByteType>(packed[i] >> 16),
                     static_cast<GifByteType>(packed[i] >> 8), static_cast<GifByteType>(packed[i])};
  const GifFrameImage image = gif_frame_image(shown_, indices, packed, width_, height_);
  shown_.resize(indices.size());
  for (size_t i = 0; i < indices.size(); ++i) shown_[i] = packed[indices[i]];

  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;  // each frame draws over the one before
  control.UserInputFlag = false;
  control.DelayTime = delay;
  control.TransparentColor = image.transparent >= 0 ? image.transparent : NO_TRANSPARENT_COLOR;
  GifByteType control_bytes[4];
  EGifGCBToExtension(&control, control_bytes);

  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  if (map == nullptr) {
    error_code_ = E_GIF_ERR_NOT_ENOUGH_MEM;
    return;
  }
  bool ok = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, control_bytes) == GIF_OK &&
            EGifPutImageDesc(gif_, image.left, image.top, image.width, image.height, false, map) ==
                GIF_OK;
  GifFreeMapObject(map);
  std::vector<GifPixelType> row(static_cast<size_t>(image.width));
  for (int y = 0; ok && y < image.height; ++y) {
    std::copy_n(image.pixels.begin() + static_cast<ptrdiff_t>(y) * image.width, image.width,
                row.begin());
    ok = EGifPutLine(gif_, row.data(), image.width) == GIF_OK;
  }
  if (!ok) error_code_ = gif_->Error;
}

}  // namespace host::headless
