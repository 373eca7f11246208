/*
 * Assembles text runs from port bytes and reports those that a picture really shows. take()
 * collects a run and hands it to add(), which puts it in kept_ unseen; shown() later checks it
 * against the pixels, first by its ink and from then on by a hash of its cells.
 */
#include "pc/screen_text.h"

#include <algorithm>

#include "pc/addresses.h"

namespace vpc {

namespace {

// x, y, colour, step, flags and the length, before the characters.
constexpr size_t kHeaderBytes = 8;

size_t run_width(const TextRun& run) {
  return 8 * run.text.size();
}

// The edges are half open: three characters at x = 0 end at 24, so a run starting at 24 does not
// overlap them.
bool overlap(const TextRun& a, const TextRun& b) {
  return a.x < b.x + run_width(b) && b.x < a.x + run_width(a) && a.y < b.y + 8u && b.y < a.y + 8u;
}

}  // namespace

void ScreenText::take(uint8_t byte) {
  if (header_bytes_ < kHeaderBytes) {
    header_[header_bytes_++] = byte;
    if (header_bytes_ < kHeaderBytes) return;
    pending_ = TextRun{};
    pending_.x = static_cast<uint16_t>(header_[0] | header_[1] << 8);
    pending_.y = static_cast<uint16_t>(header_[2] | header_[3] << 8);
    pending_.colour = header_[4];
    pending_.step = header_[5];
    pending_.flags = header_[6];
  } else {
    pending_.text.push_back(static_cast<char>(byte));
  }
  // Also reached right after the eighth header byte, so a run of length 0 ends there and is
  // dropped instead of taking the next header as text.
  if (pending_.text.size() < header_[kHeaderBytes - 1]) return;
  header_bytes_ = 0;
  if (!pending_.text.empty()) add(std::move(pending_));
}

void ScreenText::add(TextRun run) {
  std::erase_if(kept_, [&](const Kept& k) { return overlap(k.run, run); });
  kept_.push_back(Kept{std::move(run)});
  ++changes_;
}

void ScreenText::clear() {
  kept_.clear();
  // Abandons a half-received run; the next byte starts a new header.
  header_bytes_ = 0;
  ++changes_;
}

bool ScreenText::ink_matches(const TextRun& run, const Picture& picture) const {
  for (size_t i = 0; i < run.text.size(); ++i) {
    const size_t cx = run.x + 8 * i;
    const auto code = static_cast<uint8_t>(run.text[i]);
    for (unsigned r = 0; r < 8; ++r) {
      // The ROM's address rule: the offset wraps within its segment.
      const uint8_t bits = rom_[static_cast<uint16_t>(kRomFontOffset + 8u * code + r)];
      // A row without ink sets no condition, even off screen.
      if (bits == 0) continue;
      const size_t y = run.y + r;
      // With colour 40 and step 2, row 3 must hold 34.
      const auto colour = static_cast<uint8_t>(run.colour - run.step * r);
      for (unsigned j = 0; j < 8; ++j) {
        if ((bits & (0x80u >> j)) == 0) continue;
        const size_t x = cx + j;
        if (x >= size_t(picture.width) || y >= size_t(picture.height)) return false;
        if (picture.indices[y * size_t(picture.width) + x] != colour) return false;
      }
    }
  }
  return true;
}

// Covers the background as well as the ink, clipped to the picture.
uint64_t ScreenText::cells_hash(const TextRun& run, const Picture& picture) {
  uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a
  const size_t width = size_t(picture.width);
  const size_t right = std::min(width, run.x + run_width(run));
  const size_t bottom = std::min(size_t(picture.height), run.y + size_t{8});
  for (size_t y = run.y; y < bottom; ++y)
    for (size_t x = run.x; x < right; ++x) {
      hash ^= picture.indices[y * width + x];
      hash *= 0x100000001b3u;
    }
  return hash;
}

// The returned list is refilled by the next call.
const std::vector<TextRun>& ScreenText::shown(const Picture& picture) {
  std::erase_if(kept_, [&](Kept& k) {
    if (k.seen) return cells_hash(k.run, picture) != k.cells;
    if (ink_matches(k.run, picture)) {
      k.seen = true;
      k.cells = cells_hash(k.run, picture);
    }
    return false;
  });
  shown_.clear();
  for (const Kept& k : kept_)
    if (k.seen) shown_.push_back(k.run);
  return shown_;
}

}  // namespace vpc
