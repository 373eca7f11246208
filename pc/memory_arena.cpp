#include "pc/memory_arena.h"

#include <algorithm>
#include <cstddef>

namespace vpc {

MemoryArena::MemoryArena(uint32_t bytes)
    : bytes_(new uint8_t[bytes / 16 * 16 + 16]()), paragraph_owner_(bytes / 16, false) {}

uint8_t* MemoryArena::allocate(uint32_t bytes) {
  const uint32_t wanted = (bytes + 15) / 16;
  const auto total = static_cast<uint32_t>(paragraph_owner_.size());
  uint32_t run = 0;
  for (uint32_t p = 0; p < total; ++p) {
    run = paragraph_owner_[p] ? 0 : run + 1;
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
    blocks_.erase(it);
    return true;
  }
  return false;
}

}  // namespace vpc
