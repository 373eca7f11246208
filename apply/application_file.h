#pragma once
#include <array>
#include <cstdint>

#include "apply/form_answers.h"
#include "common/counted_string.h"
#include "common/pc.h"

// The .APP file: 27 lines of code page 437 text, each ending in CR LF, in the current
// directory, named after the applicant's handle.

namespace apply {

inline constexpr unsigned kBannerLines = 11;
inline constexpr unsigned kBannerWidth = 78;
using BannerLine = std::array<uint8_t, kBannerWidth>;

// Lines 1 to 11 of the file: a rule, the nine art lines, the rule with the group's name.
const std::array<BannerLine, kBannerLines>& app_banner();

// The file name without ".APP": the first 8 characters of the handle, each one that is not
// a digit, an ASCII letter or "_" replaced by "_".
vk::CountedString file_stem(const vk::CountedString& handle);

// Creates (or replaces) STEM.APP and writes the 27 lines. Returns only on success; the
// first refused create, write or close ends the program with a runtime error.
void write_application_file(const FormAnswers& answers);

// Where each runtime error of the writer is reported from.
inline constexpr vk::FarPtr kCreateErrorAt{0x0001, 0x0A10};
inline constexpr vk::FarPtr kWriteErrorAt{0x0001, 0x0A3C};
inline constexpr vk::FarPtr kDiskFullAt{0x0001, 0x0A47};
inline constexpr vk::FarPtr kCloseErrorAt{0x0001, 0x0A7E};

}  // namespace apply
