// What the eight pages say and where, and the one table that finds a page by its number.
// Each page is one table of rows; the rows are built from their fields by the formatting
// helpers, so every row keeps its format.
#include <array>
#include <span>

#include "info/pages.h"
#include "info/pages_format.h"

namespace info {

using namespace vk;

namespace {

constexpr uint16_t kTitleX = 20;
constexpr uint16_t kTitleY = 40;

// A member's standing in the division decides the style of the row.
enum class Standing { kCoordinator, kNormal, kSlow };

// The legends repeat the colours 160 and 120 as literals, so a change here must be made there too,
// or a legend no longer shows the colour of the rows it explains.
constexpr LineStyle style_of(Standing standing) {
  switch (standing) {
    case Standing::kCoordinator:
      return kTitleStyle;
    case Standing::kNormal:
      return ink(160);
    case Standing::kSlow:
      return ink(120);
  }
  return ink(160);
}

// Holds no country, since roster_row writes the same one on each row. The views point at string
// literals, which outlive the layouts.
struct RosterEntry {
  uint16_t y;
  Standing standing;
  std::string_view handle;
  std::string_view status;
  std::string_view speciality;  // or, on the courriers' page, the board
};

constexpr std::string_view kRosterHeader = "Handle       Country   status   what?";
constexpr std::string_view kCourrierHeader = "Handle       Country   status   board";
constexpr std::string_view kLegendCoordinator = "  [***] coordinator";
constexpr std::string_view kLegendNormal = "  [***] normal";
constexpr std::string_view kLegendSlow = "  [***] slow activity";
constexpr std::string_view kLegendInactive = "  [***] inactive (slow activity)";

void add_roster(PageLayout& page, std::span<const RosterEntry> roster) {
  for (const RosterEntry& e : roster)
    page.add(0, e.y, style_of(e.standing), roster_row(e.handle, e.status, e.speciality));
}

// The legend of pages 2 to 4, each line in the style it names.
void add_three_line_legend(PageLayout& page, std::string_view coordinator) {
  // These lines take y = 160 to 190, so a roster above them has to end by y = 145, as the coding
  // page's does.
  page.add(0, 160, kTitleStyle, coordinator);
  page.add(0, 175, ink(160), kLegendNormal);
  page.add(0, 190, ink(120), kLegendInactive);
}

constexpr RosterEntry kGfxRoster[] = {
    {70, Standing::kCoordinator, "Pampero", "founder", "all!"},
    {85, Standing::kNormal, "Zonda", "member", "ansi"},
    {100, Standing::kSlow, "Tero", "member", "ansi"},
    {115, Standing::kSlow, "Lechuza", "member", "ansi"},
    {130, Standing::kNormal, "Carancho", "member", "all!"},
    {145, Standing::kNormal, "Yacare", "member", "ansi"},
    {160, Standing::kNormal, "Hornero", "member", "ansi"},
};

// This page is full: heading, column header, seven members and three legend lines make 12, which
// is PageLayout::kMaxLines. With one more member, add would silently drop the last legend line.
PageLayout gfx_page() {
  PageLayout page;
  // The arrows tell which keys turn the page from here: the first page has only the right one and
  // the last only the left, matching the limits info_main tests.
  page.add(kTitleX, kTitleY, kTitleStyle, "-=GFX Division=-                 ->");
  page.add(0, 55, ink(230), kRosterHeader);
  add_roster(page, kGfxRoster);
  page.add(0, 175, kTitleStyle, kLegendCoordinator);
  page.add(0, 190, ink(160), kLegendNormal);
  // The roster reaches y = 160, which leaves two legend rows for three entries, so this one shares
  // y = 190 and starts at x = 140 with the shorter wording.
  page.add(140, 190, ink(120), kLegendSlow);
  return page;
}

constexpr RosterEntry kMuzakRoster[] = {
    {100, Standing::kCoordinator, "Pampero", "founder", "cdn8"},
    {115, Standing::kNormal, "Bandoneon", "member", "s3m!"},
    {130, Standing::kNormal, "Malambo", "member", "xm!"},
};

PageLayout muzak_page() {
  PageLayout page;
  page.add(kTitleX, kTitleY, kTitleStyle, "-=MUZAK Division=-           <-  ->");
  page.add(0, 70, ink(230), kRosterHeader);
  add_roster(page, kMuzakRoster);
  add_three_line_legend(page, "  [***] coordinator ");
  return page;
}

// Standing and status are independent: a coordinator may be a founder or a member, as the third
// row shows, and a division may have several coordinators.
constexpr RosterEntry kCodingRoster[] = {
    {70, Standing::kCoordinator, "Pampero", "founder", "cdn8"},
    {85, Standing::kCoordinator, "Ombu", "founder", "[ra]"},
    {100, Standing::kCoordinator, "Quebracho", "member", "[ra]"},
    {115, Standing::kNormal, "Cuervo", "member", "gen!"},
    {130, Standing::kNormal, "Nandu", "member", "[ra]"},
    {145, Standing::kNormal, "Tatu", "member", "ppe!"},
};

PageLayout coding_page() {
  PageLayout page;
  page.add(kTitleX, kTitleY, kTitleStyle, "-=CODING Division=-         <-  ->");
  page.add(0, 55, ink(230), kRosterHeader);
  add_roster(page, kCodingRoster);
  add_three_line_legend(page, kLegendCoordinator);
  return page;
}

constexpr RosterEntry kCourrierRoster[] = {
    {100, Standing::kCoordinator, "Pampero", "founder", "yeah"},
};

PageLayout courriers_page() {
  PageLayout page;
  page.add(kTitleX, kTitleY, kTitleStyle, "-=COURRIERS Division=-       <-  -> ");
  page.add(0, 70, ink(230), kCourrierHeader);
  add_roster(page, kCourrierRoster);
  page.add(0, 130, ink(160), "        [we need more courriers]");
  add_three_line_legend(page, kLegendCoordinator);
  return page;
}

constexpr std::string_view kOffLine = "off.line";

// Carries its style in the row, having no standing to derive it from. kOffLine takes the number's
// place and is padded like one.
struct Board {
  uint16_t y;
  LineStyle style;
  std::string_view name;
  std::string_view tag;
  std::string_view prefix;
  std::string_view number;  // or kOffLine
  std::string_view hours;
};

constexpr Board kHeadquarters[] = {
    {70, kTitleStyle, "Cambalache", "whq", "+54", "i.983.4o27", "24HRS"},
    {85, kTitleStyle, "Aleph", "sahq", "+54", kOffLine, "23/o7"},
    {100, ink(170), "Fileteado", "bghq", "+54", "4i.38.22i9", "24HRS"},
    {115, ink(170), "Conventillo", "yhq", "+54", "5i.72.io63", "24/24"},
};

PageLayout headquarters_page() {
  PageLayout page;
  page.add(kTitleX, kTitleY, kTitleStyle, "-=HEADQUARTERS=-            <-  ->");
  for (const Board& b : kHeadquarters)
    page.add(0, b.y, b.style, board_row(b.name, b.tag, b.prefix, b.number, b.hours));
  page.add(0, 145, ink(160), "      [we need more headquarters]");
  return page;
}

struct MemberBoard {
  uint16_t y;
  std::string_view name;
  std::string_view number;
  std::string_view hours;
};

constexpr MemberBoard kMemberBoards[] = {
    {70, "Arrabal", "oi.44i.o953", "24HRS"}, {85, "Bondi", "oi.7o2.3318", "24/o7"},
    {100, "Mufa", "o21.25.76o4", "24/o7"},   {115, "Chamuyo", "o4i.39.o287", "24/o7"},
    {130, "Yeta", "o6i.23.5o49", "24/o7"},
};

PageLayout member_boards_page() {
  PageLayout page;
  page.add(kTitleX, kTitleY, kTitleStyle, "-=MEMBER BOARDS=-            <-  ->");
  for (const MemberBoard& b : kMemberBoards)
    page.add(0, b.y, ink(170), member_board_row(b.name, b.number, b.hours));
  return page;
}

// The date is numbers, not text; release_row prints two digits for each part, so 5, 1, 98 becomes
// o5/o1/98.
struct Release {
  uint16_t y;
  uint8_t day, month, year;
  std::string_view credit;  // a member's handle or a division
  std::string_view name;
};

// Rows stand in date order by hand, as nothing sorts them. A name may have 17 characters, which
// the first row uses up exactly; release_row cuts the rest.
constexpr Release kReleases[] = {
    {80, 5, 1, 98, "Zonda", "mundo gris [ansi]"},
    {95, 11, 1, 98, "Bandoneon", "tanguera [s3m]"},
    {110, 25, 1, 98, "GFX Division", "vkl artpack #1"},
    {125, 11, 2, 98, "Ombu", "ombu-menu [ra]"},
    {140, 2, 3, 98, "Malambo", "sin rumbo [s3m]"},
    {155, 8, 3, 98, "Pampero", "vkl-info 98 [exe]"},
    {170, 9, 3, 98, "MUZAK Div.", "muzakpack #1"},
};

PageLayout releases_page() {
  PageLayout page;
  page.add(kTitleX, kTitleY, kTitleStyle, "-=RELEASES=- [1998]          <-  ->");
  // The headings start at characters 0, 9 and 23, where release_row puts its fields: a date of 8
  // and a space, a credit of 14, then the name. Changing a width there means respacing this text.
  page.add(0, 65, ink(230), "date     coder/artist  release name");
  for (const Release& r : kReleases)
    page.add(0, r.y, ink(170), release_row(r.day, r.month, r.year, r.credit, r.name));
  return page;
}

PageLayout internet_page() {
  PageLayout page;
  page.add(kTitleX, kTitleY, kTitleStyle, "-=INTERNET=-                 <-");
  page.add(0, 70, ink(170), contact_row("irc", "efnet/#vorkelan"));
  page.add(0, 85, ink(170), contact_row("web", "members.xoom.com/vorkelan"));
  page.add(0, 100, ink(170), contact_row("ftp", "not.yet!"));
  return page;
}

// The eight pages in navigation order, page n in row n - 1: its composer and what it says.
struct Page {
  // render_page calls composer and page_layout calls layout, so both pointers of a row must belong
  // to the same page, or the lines reported would differ from the lines drawn.
  void (*composer)(uint8_t* target);
  PageLayout (*layout)();
};
// A row's place is its page number. Surplus rows do not compile, but a missing one leaves null
// pointers that find_page would still hand out, so kPageCount and the table change together.
constexpr std::array<Page, kPageCount> kPages{{
    {page_gfx, gfx_page},
    {page_muzak, muzak_page},
    {page_coding, coding_page},
    {page_courriers, courriers_page},
    {page_headquarters, headquarters_page},
    {page_member_boards, member_boards_page},
    {page_releases, releases_page},
    {page_internet, internet_page},
}};

// The row of page 1..8; nullptr for any other number.
const Page* find_page(uint8_t page) {
  // The range test must come first, because page - 1u wraps for 0; page 8 reads row 7.
  return page >= 1 && page <= kPageCount ? &kPages[page - 1u] : nullptr;
}

}  // namespace

PageLayout page_layout(uint8_t page) {
  const Page* found = find_page(page);
  return found != nullptr ? found->layout() : PageLayout{};
}

// The composer overwrites work_buffer as well as the target: after two calls, as in turn_to, the
// canvas holds the second page and only the targets keep both.
void render_page(uint8_t page, uint8_t* target) {
  const Page* found = find_page(page);
  if (found != nullptr) found->composer(target);  // no such page: nothing is touched
}

// Each composer takes new random numbers for the backdrop, so rendering a page again repeats its
// text but draws its noise afresh.
void page_gfx(uint8_t* target) {
  compose_page(gfx_page(), target);
}
void page_muzak(uint8_t* target) {
  compose_page(muzak_page(), target);
}
void page_coding(uint8_t* target) {
  compose_page(coding_page(), target);
}
void page_courriers(uint8_t* target) {
  compose_page(courriers_page(), target);
}
void page_headquarters(uint8_t* target) {
  compose_page(headquarters_page(), target);
}
void page_member_boards(uint8_t* target) {
  compose_page(member_boards_page(), target);
}
void page_releases(uint8_t* target) {
  compose_page(releases_page(), target);
}
void page_internet(uint8_t* target) {
  compose_page(internet_page(), target);
}

}  // namespace info
