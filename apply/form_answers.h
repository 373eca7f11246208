#pragma once
#include <array>

#include "common/counted_string.h"

namespace apply {

// The twelve answers of the form, each 1 up to its field's most characters, codes 32..127.
struct FormAnswers {
  vk::CountedString handle;                   // 15
  vk::CountedString name;                     // 30
  vk::CountedString country;                  // 13
  vk::CountedString phone;                    // 15
  vk::CountedString data_number;              // 15
  vk::CountedString email;                    // 30
  vk::CountedString reason;                   // 30
  vk::CountedString best_release;             // 30
  vk::CountedString groups;                   // 30
  std::array<vk::CountedString, 3> comments;  // 30 each
};

}  // namespace apply
