#pragma once
// The calls between the web host and its page (site/vorkelan.js). The page queues what
// the user does; the host takes it at its next idle moment, shows pictures and reports
// the program's end. Waiting suspends the program's stack (Asyncify) until the page has
// news, so an idle program costs the page nothing.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace host::web {

struct PageEvent {
  enum class Kind : int {
    kNone = 0,
    kKeyDown = 1,
    kKeyUp = 2,
    kBlur = 3,     // the picture lost the keyboard focus
    kResize = 4,   // the room for the picture changed: width and height in device pixels
    kAdvance = 5,  // virtual clock only: let `ticks` timer ticks pass
    kMotion = 6,   // the reader held the motion or let it go: the picture is due anew
    kText = 7,     // text to type, as a paste is typed: a phone keyboard's, or pasted
    kTap = 8,      // a touch control's key (`code`): pressed, then released kTapTicks later
  };
  Kind kind = Kind::kNone;
  std::string code;  // KeyboardEvent.code: the key's position
  std::string key;   // KeyboardEvent.key: what the layout types there
  std::string text;  // kText: UTF-8
  bool shift = false, ctrl = false, num_lock = false;
  int width = 0, height = 0;
  int ticks = 0;
};

// The oldest event the page has queued, if any.
bool take_page_event(PageEvent* event);

// What ended a wait.
enum class Wake : int { kTimeout = 0, kEvent = 1 };

// Suspends until the page queues an event or `timeout_ms` pass (negative: no time-out).
Wake wait_for_page(int timeout_ms);

// The page's clock, performance.now(), in milliseconds.
double page_milliseconds();

// Whether the page asked for the virtual clock that a test advances tick by tick.
bool page_wants_virtual_clock();
// Whether the page queued events that take the program to where the page opens, before
// the first picture (a link to info's page N).
bool page_has_start();
// The program shows page `number` of its pages now.
void report_page(int number);

// Puts rows of RGBA pixels, `width` wide, on the page's canvas of width x height pixels,
// the first of them at row `first`. A picture comes in bands from the top; it is shown
// once its last row is there.
void show_picture_rows(std::span<const uint8_t> rgba, int width, int height, int first);
// Sizes the canvas on the page, in device pixels.
void place_picture(int width, int height);

// Whether the reader holds the motion (host/shared/motion_hold.h).
bool page_holds_motion();
// The text of the picture shown: a line "H X Y TEXT" for each line on the screen in
// reading order, H 1 for a heading and 0 otherwise.
void show_screen_text(std::string_view lines);
// The heading drawn last of those the picture shows (UTF-8; empty when there is none):
// the question being asked, which the field for a phone's keyboard is labelled with.
void show_newest_heading(std::string_view text);

// Offers a file the program wrote as a download.
void offer_file(std::string_view name, std::span<const uint8_t> bytes);

// Text the page gave to type was cut short: `left_out` characters of it will not be typed,
// as at most `limit` wait at a time.
void report_left_out(size_t left_out, size_t limit);

// The virtual clock has done all the page asked: the picture on the canvas is current.
void report_caught_up();

// The program ended with this status and printed `output` (UTF-8) to standard output.
void report_end(int status, std::string_view output);
// Suspends until the user asks to run the program again.
void wait_for_restart();

}  // namespace host::web
