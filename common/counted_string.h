#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace vk {

// A length byte and up to 255 characters of code page 437, the string type of both
// programs. Storing a longer text keeps its first 255 characters.
struct CountedString {
  uint8_t length = 0;
  std::array<uint8_t, 255> chars{};

  static CountedString from(std::string_view text) {
    CountedString s;
    s.length = static_cast<uint8_t>(std::min<size_t>(text.size(), 255));
    std::copy_n(text.begin(), s.length, s.chars.begin());
    return s;
  }
  // Character i, counted from 0.
  uint8_t operator[](size_t i) const { return chars[i]; }
  std::string_view view() const {
    return std::string_view(reinterpret_cast<const char*>(chars.data()), length);
  }
  // Appends as much of `text` as still fits.
  void append(std::string_view text) {
    const size_t n = std::min<size_t>(text.size(), 255u - length);
    std::copy_n(text.begin(), n, chars.begin() + length);
    length = static_cast<uint8_t>(length + n);
  }
  void append(const CountedString& other) { append(other.view()); }
  friend bool operator==(const CountedString& a, const CountedString& b) {
    return a.view() == b.view();
  }
};

}  // namespace vk
