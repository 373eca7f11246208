// The eight pages: every line's place, style and text, every data row's fields column by
// column, and what composing a page leaves in the buffers.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "common/program_start.h"
#include "common/random.h"
#include "info/page_buffers.h"
#include "info/pages.h"
#include "info/pages_format.h"
#include "tests/support/test_support.h"

namespace {

using namespace info;
using namespace vk;

std::string text_of(const CountedString& s) {
  return std::string(s.view());
}

std::string field(const std::string& row, size_t first, size_t width) {
  // substr throws when it starts past the end, so a short row gives an empty field here instead. A
  // field that runs over the end is cut short.
  return first >= row.size() ? std::string() : row.substr(first, width);
}

// A field that holds `value` and then only `fill`.
bool padded(const std::string& f, const std::string& value, char fill) {
  // The value must stand at the start, and nothing but fill may follow. "member..." holds
  // "member", while "members.." fails at the 's'. An empty value asks for a field of fill only,
  // and a value as wide as the field needs no fill.
  return f.compare(0, value.size(), value) == 0 &&
         f.find_first_not_of(fill, value.size()) == std::string::npos;
}

// The leading run of a field up to the first fill character.
std::string leading(const std::string& f, char fill) {
  // Without a fill character, find gives npos and the whole field comes back.
  return f.substr(0, f.find(fill));
}

bool is_number_group(const std::string& g) {
  // 'o' and 'i' are allowed because the rows write them in place of 0 and 1, and '+' because a
  // number may open with a country prefix.
  return !g.empty() && g.find_first_not_of("0123456789oi+") == std::string::npos;
}

// Telephone numbers: groups of (stylised) digits joined by single '.'.
bool is_phone_number(const std::string& number) {
  size_t start = 0;
  for (;;) {
    const size_t dot = number.find('.', start);
    // In the last group dot is npos, and the huge length that results is cut by substr at the end
    // of the string. An empty group fails, so "+54.1.2" passes, while "+54..2" or a '.' at either
    // end does not.
    if (!is_number_group(number.substr(start, dot - start))) return false;
    if (dot == std::string::npos) return true;
    start = dot + 1;
  }
}

// ---- what each kind of data row must look like; "" when it does ----

std::string roster_fault(const std::string& row, const std::string& status,
                         const std::string& speciality) {
  // 37 is the sum of the parts: 1 blank, 15 for the handle, 8 for the country, 9 for the status
  // and 4 for the speciality. Checking it first makes the fixed columns below valid to read.
  if (row.size() != 37) return "length " + std::to_string(row.size());
  if (row[0] != ' ') return "column 0 is not a blank";
  // The handle ends at its first '.', so a handle with a '.' inside would fail the padding check.
  // At most 14 characters leave at least one '.' before the country.
  const std::string handle = leading(field(row, 1, 15), '.');
  if (handle.empty() || handle.size() > 14 || !padded(field(row, 1, 15), handle, '.'))
    return "handle field \"" + field(row, 1, 15) + "\"";
  if (field(row, 16, 8) != "Arg.....") return "country field \"" + field(row, 16, 8) + "\"";
  if (!padded(field(row, 24, 9), status, '.')) return "status field \"" + field(row, 24, 9) + "\"";
  // The speciality is aligned to the right, so "xm!" must read ".xm!". The subtraction is unsigned
  // and needs a speciality of at most 4 characters.
  if (field(row, 33, 4) != std::string(4 - speciality.size(), '.') + speciality)
    return "speciality field \"" + field(row, 33, 4) + "\"";
  return "";
}

std::string board_fault(const std::string& row, const std::string& tag, const std::string& hours,
                        bool off_line) {
  // 39 is 1 blank, 16 for name and tag, 17 for the telephone number and 5 for the hours.
  if (row.size() != 39) return "length " + std::to_string(row.size());
  if (row[0] != ' ') return "column 0 is not a blank";
  const std::string names = field(row, 1, 16);
  const std::string name = leading(names, '.');
  if (name.empty()) return "no board name";
  // The tag stands in column 11 while the name leaves room for a '.' before it. Nine characters
  // fill columns 1 to 9, and the '.' is column 10. A name of ten ends in column 10 and pushes the
  // tag to 12, which is size + 2.
  const size_t tag_column = name.size() <= 9 ? 11 : name.size() + 2;
  // Every column between name and tag must be a '.'. After a name of five characters those are
  // columns 6 to 10.
  if (!padded(field(row, 1 + name.size(), tag_column - 1 - name.size()), "", '.'))
    return "no '.' between name and tag in \"" + names + "\"";
  if (!padded(field(row, tag_column, 17 - tag_column), tag, '.'))
    return "tag not in column " + std::to_string(tag_column) + ": \"" + names + "\"";
  const std::string phone_field = field(row, 17, 17);
  // Trailing dots are fill, not part of the number. An end of 16 means the number takes the
  // field's last column and touches the hours.
  const size_t end = phone_field.find_last_not_of('.');
  if (end == std::string::npos || end == 16) return "phone field \"" + phone_field + "\"";
  const std::string phone = phone_field.substr(0, end + 1);
  const size_t first_dot = phone.find('.');
  // A board that is off line keeps its prefix: "+54.off.line" splits at the first '.' into "+54"
  // and ".off.line". A working number needs at least one '.' too, so a bare group of digits is
  // refused.
  if (off_line) {
    if (first_dot == std::string::npos || phone.substr(first_dot) != ".off.line" ||
        !is_number_group(phone.substr(0, first_dot)))
      return "not a prefix and \"off.line\": \"" + phone + "\"";
  } else if (!is_phone_number(phone) || first_dot == std::string::npos) {
    return "not a telephone number: \"" + phone + "\"";
  }
  if (field(row, 34, 5) != hours) return "hours \"" + field(row, 34, 5) + "\"";
  return "";
}

std::string member_board_fault(const std::string& row, const std::string& hours) {
  // 39 is 8 for the name, 15 for the number, 11 for the country and 5 for the hours. Unlike the
  // other boards, this row has no blank in front.
  if (row.size() != 39) return "length " + std::to_string(row.size());
  const std::string name = leading(field(row, 0, 8), '.');
  if (name.empty() || name.size() > 7 || !padded(field(row, 0, 8), name, '.'))
    return "name field \"" + field(row, 0, 8) + "\"";
  // Cuts the field at a zero byte if it has one; otherwise the whole field is used. The dots after
  // the number are then dropped by looking for the last other character.
  const std::string number = leading(field(row, 8, 15), '\0');
  const size_t end = number.find_last_not_of('.');
  // An end of 14 would leave no '.' between the number and the country in column 23.
  if (end == std::string::npos || end == 14 || !is_phone_number(number.substr(0, end + 1)))
    return "number field \"" + number + "\"";
  if (field(row, 23, 11) != "argentina..") return "country \"" + field(row, 23, 11) + "\"";
  if (field(row, 34, 5) != hours) return "hours \"" + field(row, 34, 5) + "\"";
  return "";
}

// Filled in SetUpTestSuite and read by release_fault. If it were empty, every release credited to
// a member would be reported as a fault.
std::set<std::string> g_roster_handles;  // gathered from the roster pages

std::string release_fault(const std::string& row, const std::string& date, size_t length,
                          bool by_division) {
  // A length of 0 means that no exact length is asked for, and only the limits below apply.
  if (length != 0 && row.size() != length) return "length " + std::to_string(row.size());
  // The name starts in column 23, so 24 characters is the least that leaves a name, and 40
  // characters of 8 pixels fill the 320 columns. This check must come before row[8] and
  // substr(23).
  if (row.size() < 24 || row.size() > 40) return "length " + std::to_string(row.size());
  if (field(row, 0, 8) != date) return "date \"" + field(row, 0, 8) + "\"";
  if (row[8] != ' ') return "column 8 is not a blank";
  const std::string credits = field(row, 9, 14);
  const size_t end = credits.find_last_not_of(' ');
  // The credit must start the field, which also rules out a field of blanks, where end would be
  // npos. An end of 13 means no blank is left before the name.
  if (credits[0] == ' ' || end == 13) return "credit field \"" + credits + "\"";
  const std::string credit = credits.substr(0, end + 1);
  const std::string name = row.substr(23);
  if (name.front() == ' ' || name.back() == ' ') return "release name \"" + name + "\"";
  if (by_division) {
    bool names_division = false;
    for (const char* d : {"GFX", "MUZAK", "CODING", "COURRIERS"})
      names_division |= credit.rfind(d, 0) == 0;
    // rfind with position 0 matches only at the start, so a credit may go on after the division's
    // name.
    if (!names_division) return "credited to \"" + credit + "\", not to a division";
  } else if (g_roster_handles.count(credit) == 0) {
    return "credited to \"" + credit + "\", who is on no roster";
  }
  return "";
}

std::string contact_fault(const std::string& row, const std::string& service) {
  if (row.size() != 39) return "length " + std::to_string(row.size());
  // The comparison covers five columns: a blank, the service and a '.'. It therefore suits
  // services of three letters, such as "web".
  if (field(row, 0, 5) != " " + service + ".") return "service \"" + field(row, 0, 5) + "\"";
  // Only the dots that lead up to the address are skipped; those inside it stay. In " web", 30
  // dots and "a.b/c", the address starts in column 34.
  const std::string address = row.substr(4 + row.substr(4).find_first_not_of('.'));
  if (address.size() < 8) return "address \"" + address + "\"";
  return "";
}

// ---- the pages as they must be ----

struct Expected {
  uint16_t x, y;
  LineStyle style;
  std::string text;                                    // an exact text, or
  std::function<std::string(const std::string&)> row;  // the rule of a data row
};

const LineStyle kTitle = kTitleStyle;

Expected line(uint16_t y, LineStyle style, std::string text, uint16_t x = 0) {
  // The null rule marks the line as one to compare by its exact text.
  return Expected{x, y, style, std::move(text), nullptr};
}
Expected roster(uint16_t y, LineStyle style, std::string status, std::string speciality) {
  // The strings are captured by copy because the rule is called long after this function has
  // returned and its parameters are gone.
  return Expected{0, y, style, "",
                  [=](const std::string& r) { return roster_fault(r, status, speciality); }};
}
Expected board(uint16_t y, LineStyle style, std::string tag, std::string hours, bool off = false) {
  return Expected{0, y, style, "",
                  [=](const std::string& r) { return board_fault(r, tag, hours, off); }};
}
Expected member_board(uint16_t y, std::string hours) {
  return Expected{0, y, ink(170), "",
                  [=](const std::string& r) { return member_board_fault(r, hours); }};
}
Expected release(uint16_t y, std::string date, size_t length = 0, bool by_division = false) {
  // Copies date, length and by_division into the rule, for the same reason as in the other
  // builders.
  return Expected{0, y, ink(170), "", [=](const std::string& r) {
                    return release_fault(r, date, length, by_division);
                  }};
}
Expected contact(uint16_t y, std::string service) {
  return Expected{0, y, ink(170), "",
                  [=](const std::string& r) { return contact_fault(r, service); }};
}

const std::string kHeader = "Handle       Country   status   what?";

const std::vector<std::vector<Expected>>& expected_pages() {
  // Built once, on the first call, so the reference returned stays good for the rest of the run.
  // Page n is at index n - 1, and lines stand in the order the layout must list them.
  static const std::vector<std::vector<Expected>> pages = {
      {line(40, kTitle, "-=GFX Division=-                 ->", 20), line(55, ink(230), kHeader),
       roster(70, kTitle, "founder", "all!"), roster(85, ink(160), "member", "ansi"),
       roster(100, ink(120), "member", "ansi"), roster(115, ink(120), "member", "ansi"),
       roster(130, ink(160), "member", "all!"), roster(145, ink(160), "member", "ansi"),
       roster(160, ink(160), "member", "ansi"), line(175, kTitle, "  [***] coordinator"),
       line(190, ink(160), "  [***] normal"), line(190, ink(120), "  [***] slow activity", 140)},
      {line(40, kTitle, "-=MUZAK Division=-           <-  ->", 20), line(70, ink(230), kHeader),
       roster(100, kTitle, "founder", "cdn8"), roster(115, ink(160), "member", "s3m!"),
       roster(130, ink(160), "member", "xm!"), line(160, kTitle, "  [***] coordinator "),
       line(175, ink(160), "  [***] normal"),
       line(190, ink(120), "  [***] inactive (slow activity)")},
      {line(40, kTitle, "-=CODING Division=-         <-  ->", 20), line(55, ink(230), kHeader),
       roster(70, kTitle, "founder", "cdn8"), roster(85, kTitle, "founder", "[ra]"),
       roster(100, kTitle, "member", "[ra]"), roster(115, ink(160), "member", "gen!"),
       roster(130, ink(160), "member", "[ra]"), roster(145, ink(160), "member", "ppe!"),
       line(160, kTitle, "  [***] coordinator"), line(175, ink(160), "  [***] normal"),
       line(190, ink(120), "  [***] inactive (slow activity)")},
      {line(40, kTitle, "-=COURRIERS Division=-       <-  -> ", 20),
       line(70, ink(230), "Handle       Country   status   board"),
       roster(100, kTitle, "founder", "yeah"),
       line(130, ink(160), "        [we need more courriers]"),
       line(160, kTitle, "  [***] coordinator"), line(175, ink(160), "  [***] normal"),
       line(190, ink(120), "  [***] inactive (slow activity)")},
      {line(40, kTitle, "-=HEADQUARTERS=-            <-  ->", 20),
       board(70, kTitle, "whq", "24HRS"), board(85, kTitle, "sahq", "23/o7", true),
       board(100, ink(170), "bghq", "24HRS"), board(115, ink(170), "yhq", "24/24"),
       line(145, ink(160), "      [we need more headquarters]")},
      {line(40, kTitle, "-=MEMBER BOARDS=-            <-  ->", 20), member_board(70, "24HRS"),
       member_board(85, "24/o7"), member_board(100, "24/o7"), member_board(115, "24/o7"),
       member_board(130, "24/o7")},
      {line(40, kTitle, "-=RELEASES=- [1998]          <-  ->", 20),
       line(65, ink(230), "date     coder/artist  release name"), release(80, "o5/o1/98", 40),
       release(95, "11/o1/98"), release(110, "25/o1/98", 0, true), release(125, "11/o2/98"),
       release(140, "o2/o3/98"), release(155, "o8/o3/98", 40), release(170, "o9/o3/98", 0, true)},
      {line(40, kTitle, "-=INTERNET=-                 <-", 20),
       line(70, ink(170), " irc....................efnet/#vorkelan"), contact(85, "web"),
       line(100, ink(170), " ftp...........................not.yet!")},
  };
  return pages;
}

std::string style_name(LineStyle s) {
  // A title line is named without its colour, so two titles compare equal whatever colour they
  // carry. Text instead of a number also makes a failure readable.
  return s.title ? "title" : std::to_string(s.colour);
}

TEST(InfoPageRows, FormattingHelpersFillAndAlign) {
  struct Case {
    const char* what;
    // Kept as a function so that the string is built inside pc.run and not when the table is set
    // up.
    std::function<CountedString()> build;
    std::string expected;
  };
  auto left = [](std::string_view t, uint8_t w, char f) {
    // The "|" put in first shows that the helper adds to the string and leaves what was there
    // alone.
    CountedString s = CountedString::from("|");
    append_left(s, t, w, f);
    return s;
  };
  auto right = [](std::string_view t, uint8_t w, char f) {
    CountedString s = CountedString::from("|");
    append_right(s, t, w, f);
    return s;
  };
  // Text that is too long loses its end in both alignments: "abcdef" aligned right in 4 gives
  // "abcd", not "cdef". with_round_zeros changes only zeros, so "05/10/98" becomes "o5/1o/98" and
  // the 1 stays.
  const Case cases[] = {
      {"fill after", [&] { return left("Arg", 8, '.'); }, "|Arg....."},
      {"fill with blanks", [&] { return left("Ombu", 6, ' '); }, "|Ombu  "},
      {"exact width", [&] { return left("founder", 7, '.'); }, "|founder"},
      {"too long is cut", [&] { return left("abcdefghij", 4, '.'); }, "|abcd"},
      {"empty is all fill", [&] { return left("", 3, '.'); }, "|..."},
      {"right-aligned", [&] { return right("xm!", 4, '.'); }, "|.xm!"},
      {"right, exact", [&] { return right("all!", 4, '.'); }, "|all!"},
      {"right, cut", [&] { return right("abcdef", 4, '.'); }, "|abcd"},
      {"round zeros", [] { return with_round_zeros("05/10/98 1000"); }, "o5/1o/98 1ooo"},
      {"roster row", [] { return roster_row("Zed", "member", "xm!"); },
       " Zed............Arg.....member....xm!"},
      {"roster row, longest handle", [] { return roster_row("FourteenChars!", "founder", "cdn8"); },
       " FourteenChars!.Arg.....founder..cdn8"},
      {"board row, short name", [] { return board_row("Short", "whq", "+54", "1.2", "24HRS"); },
       " Short.....whq...+54.1.2..........24HRS"},
      {"board row, nine", [] { return board_row("NineChars", "bghq", "+1", "2", "24/24"); },
       " NineChars.bghq..+1.2.............24/24"},
      {"board row, long name",
       [] { return board_row("TenCharsXY", "sahq", "+54", "off.line", "23/o7"); },
       " TenCharsXY.sahq.+54.off.line.....23/o7"},
      {"member board row", [] { return member_board_row("Bar", "oi.23", "24/o7"); },
       "Bar.....oi.23..........argentina..24/o7"},
      {"release row", [] { return release_row(5, 10, 98, "Zed", "zedmod [s3m]"); },
       "o5/1o/98 Zed           zedmod [s3m]"},
      {"contact row", [] { return contact_row("web", "a.b/c"); },
       " web" + std::string(30, '.') + "a.b/c"},
  };
  TestPc pc;  // CountedString needs no machine; the helpers run as program code anyway
  pc.run([&] {
    for (const Case& c : cases) EXPECT_EQ(text_of(c.build()), c.expected) << c.what;
  });
}

class InfoPageLayout : public ::testing::Test {
 protected:
  // gtest runs this once before the first test of the fixture, so the handles are there even when
  // a single test is picked.
  static void SetUpTestSuite() {
    for (uint8_t page = 1; page <= 4; ++page) {
      const PageLayout layout = page_layout(page);
      for (uint8_t i = 0; i < layout.count; ++i) {
        const std::string row = text_of(layout.lines[i].text);
        // The layout does not mark which lines are roster rows, so they are known by shape: 37
        // characters, a blank in front and "Arg" in column 16. The header line starts with 'H' and
        // is passed over.
        if (row.size() == 37 && row[0] == ' ' && field(row, 16, 3) == "Arg")
          g_roster_handles.insert(leading(field(row, 1, 15), '.'));
      }
    }
  }
};

TEST_F(InfoPageLayout, EveryLineHasItsPlaceStyleAndText) {
  const auto& pages = expected_pages();
  for (uint8_t page = 1; page <= kPageCount; ++page) {
    const std::vector<Expected>& want = pages[page - 1u];
    const PageLayout layout = page_layout(page);
    // Stops the test here on a wrong count, because the loop below reads want.size() lines from
    // the layout.
    ASSERT_EQ(layout.count, want.size()) << "page " << int(page);
    for (size_t i = 0; i < want.size(); ++i) {
      const PageLine& got = layout.lines[i];
      const std::string where = "page " + std::to_string(page) + ", line " + std::to_string(i + 1);
      EXPECT_EQ(got.x, want[i].x) << where;
      EXPECT_EQ(got.y, want[i].y) << where;
      EXPECT_EQ(style_name(got.style), style_name(want[i].style)) << where;
      // A data row is judged by its rule, which returns "" or the first fault it finds. An empty
      // std::function counts as false and leads to the exact text.
      if (want[i].row) {
        EXPECT_EQ(want[i].row(text_of(got.text)), "")
            << where << ": \"" << text_of(got.text) << "\"";
      } else {
        EXPECT_EQ(text_of(got.text), want[i].text) << where;
      }
    }
  }
}

TEST_F(InfoPageLayout, TitlesShowOnlyTheArrowsThatWork) {
  // Titles start at x = 20, so the longest, with 36 characters, ends at 20 + 288 = 308 and stays
  // on the page.
  const size_t lengths[] = {35, 35, 34, 36, 34, 35, 35, 31};
  for (uint8_t page = 1; page <= kPageCount; ++page) {
    const std::string title = text_of(page_layout(page).lines[0].text);
    EXPECT_EQ(title.size(), lengths[page - 1]) << "page " << int(page);
    // The left arrow must be missing from page 1 alone, and the right arrow from the last page
    // alone.
    EXPECT_EQ(title.find("<-") != std::string::npos, page > 1) << "page " << int(page);
    EXPECT_EQ(title.find("->") != std::string::npos, page < kPageCount) << "page " << int(page);
  }
  // Page 4's title ends in a blank, which counts towards its 36 characters.
  EXPECT_EQ(text_of(page_layout(4).lines[0].text).back(), ' ');
}

TEST_F(InfoPageLayout, EveryDivisionIsFoundedByTheSameMember) {
  std::set<std::string> founders;
  for (uint8_t page = 1; page <= 4; ++page) {
    const std::string first_row = text_of(page_layout(page).lines[2].text);
    founders.insert(leading(field(first_row, 1, 15), '.'));
    EXPECT_EQ(field(first_row, 24, 7), "founder") << "page " << int(page);
  }
  // A set keeps equal handles once, so a size of 1 means that all four pages gave the same one.
  EXPECT_EQ(founders.size(), 1u);
}

TEST_F(InfoPageLayout, EveryLineFitsThePageWithTheGlowsSpareRows) {
  for (uint8_t page = 1; page <= kPageCount; ++page) {
    const PageLayout layout = page_layout(page);
    for (uint8_t i = 0; i < layout.count; ++i) {
      const PageLine& l = layout.lines[i];
      const std::string where = "page " + std::to_string(page) + ", line " + std::to_string(i + 1);
      // Each character is 8 pixels wide. The line at x = 140 on page 1 has 21 characters and ends
      // at 140 + 168 = 308.
      EXPECT_LE(l.x + 8 * l.text.length, 320) << where;
      // The logo reaches down to row 28, so lines from row 40 on never touch it.
      EXPECT_GE(l.y, 40) << where;
      // A line is 8 rows high. The lowest, at y = 190, ends in row 197 and leaves rows 198 and 199
      // free.
      EXPECT_LE(l.y + 7, 197) << where;
      for (uint8_t k = 0; k < l.text.length; ++k)
        EXPECT_TRUE(l.text[k] >= 32 && l.text[k] <= 127) << where << ", character " << int(k);
    }
  }
  const PageLayout releases = page_layout(7);
  // This row starts at x = 0 and has 40 characters, so it leaves no room for one more.
  EXPECT_EQ(releases.lines[2].x + 8 * releases.lines[2].text.length, 320)
      << "the longest release row reaches column 319 exactly";
}

TEST_F(InfoPageLayout, NoOtherPageNumberHasLines) {
  // 0 and 9 are the neighbours of the valid range 1 to 8; 255 is the highest number a uint8_t can
  // hold.
  for (const int page : {0, 9, 10, 128, 255}) EXPECT_EQ(page_layout(uint8_t(page)).count, 0);
}

}  // namespace
