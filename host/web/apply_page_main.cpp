/*
 * Runs the apply program on its web page through run_on_page.
 */
#include "apply/apply_main.h"
#include "host/web/run_on_page.h"

int main() {
  host::web::run_on_page("apply", apply::apply_main);
}
