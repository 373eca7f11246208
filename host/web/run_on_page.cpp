#include "host/web/run_on_page.h"

#include <exception>
#include <memory>
#include <string>

#include "host/shared/cp437.h"
#include "host/shared/output_sinks.h"
#include "host/web/page.h"
#include "host/web/page_screen.h"
#include "host/web/real_time_host.h"
#include "host/web/saved_files.h"
#include "host/web/starting_host.h"
#include "host/web/virtual_clock_host.h"
#include "pc/machine.h"

namespace host::web {

namespace {

// Offers each file as soon as the program has closed it: at the idle moment after the
// last open file closed.
class OfferingHost : public vpc::Host {
 public:
  OfferingHost(vpc::Host& host, web::SavedFiles& saved) : host_(host), saved_(saved) {}
  void idle(vpc::Machine& machine) override {
    const size_t open = machine.files().open_files();
    // A count going from 1 to 0 offers the files once; 0 to 0 does nothing. A file opened and
    // closed between two idle moments goes unnoticed here and is left to a later offer.
    if (open == 0 && open_ > 0) saved_.offer_finished(machine.files());
    open_ = open;
    host_.idle(machine);
  }

 private:
  vpc::Host& host_;
  web::SavedFiles& saved_;
  size_t open_ = 0;
};

// Tells the page whenever the program shows another of its pages.
class PageFollowingHost : public vpc::Host {
 public:
  PageFollowingHost(vpc::Host& host, int (*shown_page)()) : host_(host), shown_page_(shown_page) {}
  void idle(vpc::Machine& machine) override {
    if (shown_page_ != nullptr) {
      const int page = shown_page_();
      if (page != page_) web::report_page(page);
      page_ = page;
    }
    host_.idle(machine);
  }

 private:
  vpc::Host& host_;
  int (*shown_page_)();
  int page_ = 0;
};

std::unique_ptr<vpc::Host> page_host(web::PageScreen& screen) {
  if (web::page_wants_virtual_clock()) return std::make_unique<web::VirtualClockHost>(screen);
  if (web::page_has_start()) return std::make_unique<web::StartingHost>(screen);
  return std::make_unique<web::RealTimeHost>(screen);
}

}  // namespace

void run_on_page(const char* name, void (*program)(), int (*shown_page)()) {
  web::SavedFiles saved("/dos");
  web::PageScreen screen;
  for (;;) {
    saved.clear();
    screen.start_run();
    std::unique_ptr<vpc::Host> host = page_host(screen);
    PageFollowingHost following(*host, shown_page);
    OfferingHost offering(following, saved);
    StringSink standard_output;
    vpc::MachineConfig config;
    config.current_directory = saved.directory();
    config.keep_screen_text = true;  // the page gives the screen's text to its readers
    int status = 1;
    std::string failure;
    {
      vpc::Machine machine(config, offering, standard_output);
      try {
        status = machine.run(program);
      } catch (const std::exception& e) {
        failure = std::string(name) + ": " + e.what() + "\n";
      }
      saved.offer_finished(machine.files());
      screen.present_now(machine);  // the text mode the program left, under its output
    }
    web::report_end(status, utf8_from_cp437(standard_output.text()) + failure);
    web::wait_for_restart();
  }
}

}  // namespace host::web
