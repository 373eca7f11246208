#pragma once
#include <array>

#include "common/counted_string.h"

// The twelve answers of the form, each 1 up to its field's most characters, codes 32..127.
struct FormAnswers {
  CountedString handle;                   // 15
  CountedString name;                     // 30
  CountedString country;                  // 13
  CountedString phone;                    // 15
  CountedString data_number;              // 15
  CountedString email;                    // 30
  CountedString reason;                   // 30
  CountedString best_release;             // 30
  CountedString groups;                   // 30
  std::array<CountedString, 3> comments;  // 30 each
};
