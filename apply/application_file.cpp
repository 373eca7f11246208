/*
 * Builds the text of the application form and writes it line by line through DOS.
 * write_application_file gets the name from file_stem, creates the file, sends the banner, a
 * heading and the labelled answers through the write_line helpers, then closes the handle. The
 * banner is assembled on the first call of app_banner and kept for later ones. A failed create,
 * write or close is not returned to the caller but ends in a fatal error carrying that step's
 * address constant.
 */
#include "apply/application_file.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "assets/assets.h"
#include "common/dos_lines.h"
#include "common/fatal_error.h"

namespace apply {

using namespace vk;

namespace {

constexpr uint8_t kBoxLine = 196;  // code page 437's horizontal box-drawing line

std::array<BannerLine, kBannerLines> build_banner() {
  std::array<BannerLine, kBannerLines> banner{};
  banner[0].fill(kBoxLine);
  // The art is one unbroken run of bytes, so line * 78 finds the start of a row: the ninth begins
  // at byte 624.
  for (unsigned line = 0; line < 9; ++line)
    for (unsigned k = 0; k < kBannerWidth; ++k)
      banner[1 + line][k] = assets::banner_art[line * kBannerWidth + k];

  // "── Vorkelan 98 " + nine rules + "=[APPLY!]=-" + forty-three rules.
  BannerLine& last = banner[10];
  // Both helpers advance this index and neither checks it against the line's end, so the pieces
  // must add up to exactly kBannerWidth: 2 + 13 + 9 + 11 + 43 = 78.
  size_t at = 0;
  auto put = [&](std::string_view text) {
    for (char c : text) last[at++] = static_cast<uint8_t>(c);
  };
  auto rule = [&](size_t n) {
    for (size_t k = 0; k < n; ++k) last[at++] = kBoxLine;
  };
  rule(2);
  put(" Vorkelan 98 ");
  rule(9);
  put("=[APPLY!]=-");
  rule(43);
  return banner;
}

bool stem_char(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

CountedString labelled(std::string_view label, const CountedString& answer) {
  CountedString line = CountedString::from(label);
  line.append(answer);
  return line;
}

CountedString repeated(char c, size_t n) {
  return CountedString::from(std::string(n, c));
}

void write_line(uint16_t handle, const uint8_t* chars, size_t length) {
  write_line_or_stop(handle, std::span<const uint8_t>(chars, length), kWriteErrorAt, kDiskFullAt);
}

void write_line(uint16_t handle, const CountedString& line) {
  write_line(handle, line.chars.data(), line.length);
}

}  // namespace

const std::array<BannerLine, kBannerLines>& app_banner() {
  static const std::array<BannerLine, kBannerLines> banner = build_banner();
  return banner;
}

CountedString file_stem(const CountedString& handle) {
  CountedString stem;
  // Eight characters is the longest base name in a DOS 8.3 file name; "J. Doe-1998" becomes
  // "J__Doe_1".
  stem.length = handle.length < 8 ? handle.length : 8;
  for (unsigned i = 0; i < stem.length; ++i)
    stem.chars[i] = stem_char(handle[i]) ? handle[i] : static_cast<uint8_t>('_');
  return stem;
}

void write_application_file(const FormAnswers& answers) {
  CountedString name = file_stem(answers.handle);
  name.append(".APP");
  const DosResult created = dos_create(name.view());
  if (!created.ok) fatal_error(dos_error_number(created), kCreateErrorAt);
  const uint16_t handle = created.value;

  // The lines from here on add up to the file's 27: 11 of banner, 2 of heading, a rule, 12 answers
  // and a rule.
  for (const BannerLine& line : app_banner()) write_line(handle, line.data(), line.size());
  write_line(handle, CountedString::from("Vorkelan Apply form"));
  write_line(handle, CountedString::from("~~~ ~~~~~ ~~~~~ ~~~~"));
  write_line(handle, repeated('-', 80));
  write_line(handle, labelled("Handle: ", answers.handle));
  write_line(handle, labelled("Name: ", answers.name));
  write_line(handle, labelled("Country: ", answers.country));
  write_line(handle, labelled("Phono: ", answers.phone));
  write_line(handle, labelled("Data: ", answers.data_number));
  write_line(handle, labelled("Mail: ", answers.email));
  write_line(handle, labelled("Reason: ", answers.reason));
  write_line(handle, labelled("Best Rel.: ", answers.best_release));
  write_line(handle, labelled("Groups : ", answers.groups));
  write_line(handle, labelled("comments: ", answers.comments[0]));
  // Ten blanks match the width of "comments: ", which keeps the three comment answers in one
  // column.
  write_line(handle, labelled("          ", answers.comments[1]));
  write_line(handle, labelled("          ", answers.comments[2]));
  write_line(handle, repeated('-', 80));

  const DosResult closed = dos_close(handle);
  if (!closed.ok) fatal_error(dos_error_number(closed), kCloseErrorAt);
}

}  // namespace apply
