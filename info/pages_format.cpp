/*
 * Builds the text rows of the pages from their fields. Most fields are cut to a width and filled
 * up to it, so that whatever follows starts at the same character for short and long text alike.
 * The row builders append their fields from left to right to a CountedString and return it by
 * value.
 */
#include "info/pages_format.h"

#include <algorithm>

namespace info {

using namespace vk;

namespace {

constexpr std::string_view kCountry = "Arg";
constexpr std::string_view kMemberBoardCountry = "argentina..";
constexpr uint8_t kShortName = 9;  // the longest name whose tag stands in column 11

void append_fill(CountedString& row, uint8_t count, char fill) {
  for (uint8_t i = 0; i < count; ++i) row.append(std::string_view(&fill, 1));
}

// "dd" of a number 0..99, leading zero included.
void append_two_digits(CountedString& row, uint8_t value) {
  // The second % 10 drops hundreds, so the result is two digits for any value: 5 gives "05" and
  // 198 gives "98".
  const char digits[2] = {static_cast<char>('0' + value / 10 % 10),
                          static_cast<char>('0' + value % 10)};
  row.append(std::string_view(digits, 2));
}

}  // namespace

void append_left(CountedString& row, std::string_view text, uint8_t width, char fill) {
  // Cutting first keeps the subtraction below from going negative. "Arg" in width 8 gets five
  // dots; an empty text becomes all fill.
  const std::string_view kept = text.substr(0, width);
  row.append(kept);
  append_fill(row, static_cast<uint8_t>(width - kept.size()), fill);
}

void append_right(CountedString& row, std::string_view text, uint8_t width, char fill) {
  const std::string_view kept = text.substr(0, width);
  append_fill(row, static_cast<uint8_t>(width - kept.size()), fill);
  row.append(kept);
}

CountedString with_round_zeros(std::string_view text) {
  CountedString out = CountedString::from(text);
  // Only the characters in use are searched, not the whole array.
  std::replace(out.chars.begin(), out.chars.begin() + out.length, uint8_t{'0'}, uint8_t{'o'});
  return out;
}

CountedString roster_row(std::string_view handle, std::string_view status,
                         std::string_view speciality) {
  // The widths add up to 1 + 15 + 8 + 9 + 4 = 37 characters.
  CountedString row = CountedString::from(" ");
  append_left(row, handle, 15, '.');
  append_left(row, kCountry, 8, '.');
  append_left(row, status, 9, '.');
  append_right(row, speciality, 4, '.');
  return row;
}

CountedString board_row(std::string_view name, std::string_view tag, std::string_view prefix,
                        std::string_view number, std::string_view hours) {
  CountedString row = CountedString::from(" ");
  CountedString field;
  if (name.size() <= kShortName) {
    append_left(field, name, kShortName + 1, '.');  // the tag then starts in column 11
  } else {
    // A longer name pushes the tag right: "Conventillo" and "yhq" make 15 characters with the dot,
    // one short of the 16 kept below. A name of 13 would cost such a tag its last letter.
    field.append(name);
    field.append(".");
  }
  field.append(tag);
  append_left(row, field.view(), 16, '.');

  CountedString phone = CountedString::from(prefix);
  phone.append(".");
  phone.append(number);
  append_left(row, phone.view(), 17, '.');
  append_left(row, hours, 5, '.');
  return row;
}

CountedString member_board_row(std::string_view name, std::string_view number,
                               std::string_view hours) {
  CountedString row;
  append_left(row, name, 8, '.');
  append_left(row, number, 15, '.');
  row.append(kMemberBoardCountry);
  append_left(row, hours, 5, '.');
  return row;
}

CountedString release_row(uint8_t day, uint8_t month, uint8_t year, std::string_view credit,
                          std::string_view name) {
  CountedString date;
  append_two_digits(date, day);
  date.append("/");
  append_two_digits(date, month);
  date.append("/");
  append_two_digits(date, year);
  // Converted before the credit and name are appended, so zeros in those stay as written.
  CountedString row = with_round_zeros(date.view());
  row.append(" ");
  append_left(row, credit, 14, ' ');
  row.append(name.substr(0, 17));
  return row;
}

CountedString contact_row(std::string_view service, std::string_view address) {
  CountedString row = CountedString::from(" ");
  row.append(service);
  // The width makes each row 39 characters: "irc" leaves 35 for the address. The service must not
  // exceed 38 characters, or the width would wrap.
  append_right(row, address, static_cast<uint8_t>(38 - service.size()), '.');
  return row;
}

}  // namespace info
