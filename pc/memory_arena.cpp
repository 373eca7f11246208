/*
 * Keeps two records of one pool: a flag per paragraph, which the search for free space reads, and
 * a list of blocks, which tells release how many paragraphs belong to a pointer. Both must change
 * together, or paragraphs leak or are handed out twice.
 */
#include "pc/memory_arena.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace vpc {

namespace {

// Rounds down, so 100 bytes give 6 paragraphs and the arena never offers more than it was given.
uint32_t whole_paragraphs(uint32_t bytes) {
  if (bytes > kConventionalMemoryBytes)
    throw std::length_error("more free memory than a PC's 640 KB of conventional memory");
  return bytes / 16;
}

}  // namespace

MemoryArena::MemoryArena(uint32_t bytes) : paragraph_owner_(whole_paragraphs(bytes), false) {
  // Sized from the paragraphs in size_t, so the pool is never smaller than they claim.
  bytes_ = std::make_unique<uint8_t[]>(paragraph_owner_.size() * 16);
}

uint8_t* MemoryArena::allocate(uint32_t bytes) {
  // Rounded up to whole paragraphs without an addition that could wrap near 2^32.
  const uint32_t wanted = bytes / 16 + (bytes % 16 != 0 ? 1u : 0u);
  const auto total = static_cast<uint32_t>(paragraph_owner_.size());
  uint32_t run = 0;
  for (uint32_t p = 0; p < total; ++p) {
    run = paragraph_owner_[p] ? 0 : run + 1;
    // For 40 bytes wanted is 3, and a run completed at p = 6 starts at 4. Without the second test,
    // a request for 0 bytes would match at the first used paragraph, where run is 0.
    if (run == wanted && wanted > 0) {
      const uint32_t first = p + 1 - wanted;
      const auto at = paragraph_owner_.begin() + static_cast<std::ptrdiff_t>(first);
      std::fill(at, at + static_cast<std::ptrdiff_t>(wanted), true);
      blocks_.push_back(Block{first, wanted});
      return bytes_.get() + static_cast<size_t>(first) * 16;
    }
  }
  return nullptr;
}

bool MemoryArena::release(uint8_t* block) {
  for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
    if (bytes_.get() + static_cast<size_t>(it->first_paragraph) * 16 != block) continue;
    const auto at = paragraph_owner_.begin() + static_cast<std::ptrdiff_t>(it->first_paragraph);
    std::fill(at, at + static_cast<std::ptrdiff_t>(it->paragraphs), false);
    // Erasing invalidates the iterator, so the loop must end here.
    blocks_.erase(it);
    return true;
  }
  return false;
}

}  // namespace vpc
