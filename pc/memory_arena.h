#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace vpc {

// All of a PC's conventional memory, 640 KB: no real-mode program was ever given more.
inline constexpr uint32_t kConventionalMemoryBytes = 640 * 1024;

// The conventional memory that DOS hands out to a program (function 48h allocate,
// 49h release), in 16-byte paragraphs, first fit. Its size is the machine's free memory,
// at most kConventionalMemoryBytes (more throws std::length_error).
class MemoryArena {
 public:
  explicit MemoryArena(uint32_t bytes);
  // A block of at least `bytes` bytes, or nullptr when no free run is large enough.
  uint8_t* allocate(uint32_t bytes);
  // Returns false for a pointer that is not the start of an allocated block.
  bool release(uint8_t* block);
  size_t blocks_in_use() const { return blocks_.size(); }

 private:
  struct Block {
    uint32_t first_paragraph;
    uint32_t paragraphs;
  };
  std::unique_ptr<uint8_t[]> bytes_;
  std::vector<bool> paragraph_owner_;  // true where a paragraph belongs to a block
  std::vector<Block> blocks_;
};

}  // namespace vpc
