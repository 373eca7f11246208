/*
 * Compares size, index count and palette with what was returned last, so an unchanged picture
 * gives nullptr and needs no presenting. The result points at the caller's picture or at held_,
 * which a later call may overwrite.
 */
#include "host/shared/motion_hold.h"

namespace host {

const vpc::Picture* MotionHold::next(const vpc::Picture& picture, uint64_t index_changes,
                                     bool hold) {
  if (picture.width == 0) return nullptr;
  const bool new_mode = !shown_once_ || picture.width != width_ || picture.height != height_;
  const bool keep_palette = hold && !new_mode;
  const auto& palette = keep_palette ? palette_ : picture.palette;
  if (!new_mode && index_changes == index_changes_ && palette == palette_) return nullptr;
  shown_once_ = true;
  width_ = picture.width;
  height_ = picture.height;
  index_changes_ = index_changes;
  palette_ = palette;
  if (!keep_palette || palette_ == picture.palette) return &picture;
  held_ = picture;
  held_.palette = palette_;
  return &held_;
}

}  // namespace host
