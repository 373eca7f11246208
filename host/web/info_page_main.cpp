/*
 * Runs the info program on its page, passing info::shown_page along.
 */
#include "host/web/run_on_page.h"
#include "info/info_main.h"

int main() {
  host::web::run_on_page("info", info::info_main, info::shown_page);
}
