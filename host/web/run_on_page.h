#pragma once
namespace host::web {

// A program on the page: runs it on a virtual PC with the page as its screen, keyboard,
// clock and disk, reports its end with what it printed, and runs it again whenever the
// user asks. Never returns.
// `shown_page`, where given, tells which of its pages the program shows, for the page's
// address to follow.
[[noreturn]] void run_on_page(const char* name, void (*program)(), int (*shown_page)() = nullptr);

}  // namespace host::web
