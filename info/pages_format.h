#pragma once
#include <cstdint>
#include <string_view>

#include "common/counted_string.h"

// The small formatting steps the rows of the pages are built from, and the rows
// themselves. Every field has a fixed width; '.' or blanks fill what the data leaves.

namespace info {

// Appends `text` and then `fill` up to `width` characters; a longer text is cut to width.
void append_left(vk::CountedString& row, std::string_view text, uint8_t width, char fill);
// Appends `text` right-aligned in `width` characters, `fill` on its left.
void append_right(vk::CountedString& row, std::string_view text, uint8_t width, char fill);
// The digits of `text` with every 0 written as the letter 'o'.
vk::CountedString with_round_zeros(std::string_view text);

// A division's roster row, 37 characters: a blank, the handle in 15, the country in 8,
// the status in 9 (each followed by '.'), the speciality right-aligned in 4.
vk::CountedString roster_row(std::string_view handle, std::string_view status,
                             std::string_view speciality);

// A headquarters board row, 39 characters: a blank; in 16, the name and its tag, the tag
// in column 11 after a short name or one '.' after a longer one; in 17, the dialling
// prefix and the number (or "off.line") joined by '.'; the hours in 5.
vk::CountedString board_row(std::string_view name, std::string_view tag, std::string_view prefix,
                            std::string_view number, std::string_view hours);

// A member board row, 39 characters: the name in 8, the number in 15, "argentina.." and
// the hours in 5.
vk::CountedString member_board_row(std::string_view name, std::string_view number,
                                   std::string_view hours);

// A release row, at most 40 characters: the date as dd/mm/yy with round zeros, a blank,
// the credited coder or artist in 14 with blanks, then the release name.
vk::CountedString release_row(uint8_t day, uint8_t month, uint8_t year, std::string_view credit,
                              std::string_view name);

// An internet contact row, 39 characters: a blank, the service, '.' and the address
// right-aligned to end in column 38.
vk::CountedString contact_row(std::string_view service, std::string_view address);

}  // namespace info
