/*
 * Carries calls between C++ and the page's JavaScript object. The first half holds the JavaScript
 * bodies, which read and write the program's memory by address; the second wraps them in C++
 * types, passing text and bytes as a pointer and a length. An event comes over in two steps, its
 * fixed fields first and its text once there is room for it, with Module.takenText holding the
 * text in between. The waits are asynchronous and suspend the C++ caller until the page's promise
 * settles.
 */
#include "host/web/page.h"

#include <emscripten.h>

// Each function's body is the page's side; `Module.page` is site/vorkelan.js's object.

// clang-format off
EM_JS(int, js_take_event, (int* numbers, char* code, int code_size, char* key, int key_size), {
  const e = Module.page.takeEvent();
  if (!e) return 0;
  const n = numbers >> 2;
  HEAP32[n] = e.shift | 0; HEAP32[n + 1] = e.ctrl | 0; HEAP32[n + 2] = e.numLock | 0;
  HEAP32[n + 3] = e.width | 0; HEAP32[n + 4] = e.height | 0; HEAP32[n + 5] = e.ticks | 0;
  stringToUTF8(e.code || "", code, code_size);
  stringToUTF8(e.key || "", key, key_size);
  // Text of any length is fetched by js_take_text, once its size is known.
  Module.takenText = e.text || "";
  HEAP32[n + 6] = lengthBytesUTF8(Module.takenText);
  return e.kind;
});

// Here `size` counts the terminating zero that stringToUTF8 writes. The kept text is dropped
// afterwards, so it can be taken only once for each event.
EM_JS(void, js_take_text, (char* text, int size), {
  stringToUTF8(Module.takenText, text, size);
  Module.takenText = "";
});

EM_ASYNC_JS(int, js_wait, (int timeout_ms), { return await Module.page.wait(timeout_ms); });

EM_JS(double, js_now, (), { return performance.now(); });

EM_JS(int, js_virtual_clock, (), { return Module.page.virtualClock ? 1 : 0; });

EM_JS(int, js_has_start, (), { return Module.page.hasStart ? 1 : 0; });

EM_JS(void, js_report_page, (int number), { Module.page.shownPage(number); });

EM_JS(void, js_show, (const uint8_t* rgba, int size, int width, int height, int first), {
  // A view of the wasm memory, not a copy: putImageData copies it once more itself. The
  // host draws every band into the same pixels, so an ImageData of each size serves until
  // they move or the memory grows (which gives it a new buffer).
  let bands = Module.shownBands;
  if (!bands || bands.buffer !== HEAPU8.buffer || bands.at !== rgba || bands.width !== width) {
    // A new address, width or memory buffer makes every kept image useless, so the whole map is
    // replaced. When wasm memory grows the old buffer is detached, and views of it can no longer
    // be read.
    bands = Module.shownBands = { buffer: HEAPU8.buffer, at: rgba, width, images: new Map() };
  }
  let image = bands.images.get(size);
  if (!image) {
    const view = new Uint8ClampedArray(HEAPU8.buffer, rgba, size);
    // The row count follows from the byte size at four bytes a pixel: 40960 bytes at width 640
    // make 16 rows. A shorter last band has another size and so gets an image of its own.
    image = new ImageData(view, width, size / (4 * width));
    bands.images.set(size, image);
  }
  Module.page.show(image, first, height);
});

EM_JS(void, js_place, (int width, int height), { Module.page.place(width, height); });

// slice copies the bytes, so the page can keep the file after the caller's buffer is gone or
// reused; the name is copied into a JavaScript string.
EM_JS(void, js_offer, (const char* name, int name_size, const uint8_t* bytes, int size), {
  Module.page.offer(UTF8ToString(name, name_size), HEAPU8.slice(bytes, bytes + size));
});

EM_JS(void, js_left_out, (double left_out, double limit), {
  Module.page.leftOut(left_out, limit);
});

EM_JS(int, js_holds_motion, (), { return Module.page.holdsMotion() ? 1 : 0; });

EM_JS(void, js_show_text, (const char* text, int size), {
  Module.page.showText(UTF8ToString(text, size));
});

EM_JS(void, js_show_heading, (const char* text, int size), {
  Module.page.showHeading(UTF8ToString(text, size));
});

EM_JS(void, js_caught_up, (), { Module.page.caughtUp(); });

EM_JS(void, js_end, (int status, const char* output, int size), {
  Module.page.ended(status, UTF8ToString(output, size));
});

EM_ASYNC_JS(void, js_wait_for_restart, (), { await Module.page.restart(); });
// clang-format on

namespace host::web {

// Returns false and leaves `event` untouched when the queue is empty. Otherwise every field is
// overwritten, so one PageEvent can be reused from call to call.
bool take_page_event(PageEvent* event) {
  // The order is shared with js_take_event: shift, ctrl, num lock, width, height, ticks, then the
  // text's length in UTF-8 bytes. A new number needs a change on both sides.
  int numbers[7] = {};
  // stringToUTF8 cuts what does not fit and still ends it with a zero, so a longer name arrives
  // shortened.
  char code[32];
  char key[32];
  const int kind = js_take_event(numbers, code, sizeof code, key, sizeof key);
  if (kind == 0) return false;
  event->kind = static_cast<PageEvent::Kind>(kind);
  event->shift = numbers[0] != 0;
  event->ctrl = numbers[1] != 0;
  event->num_lock = numbers[2] != 0;
  event->width = numbers[3];
  event->height = numbers[4];
  event->ticks = numbers[5];
  event->code = code;
  event->key = key;
  event->text.assign(static_cast<size_t>(numbers[6]), '\0');
  // The extra byte is for the terminating zero, which lands on the string's own terminator. This
  // must come before the next js_take_event, which replaces the kept text.
  if (numbers[6] > 0) js_take_text(event->text.data(), numbers[6] + 1);
  return true;
}

Wake wait_for_page(int timeout_ms) {
  // The page's wait has to resolve to a number of Wake, 0 for a time-out or 1 for an event.
  return static_cast<Wake>(js_wait(timeout_ms));
}

double page_milliseconds() {
  return js_now();
}

bool page_wants_virtual_clock() {
  return js_virtual_clock() != 0;
}

bool page_has_start() {
  return js_has_start() != 0;
}

void report_page(int number) {
  js_report_page(number);
}

void show_picture_rows(std::span<const uint8_t> rgba, int width, int height, int first) {
  js_show(rgba.data(), static_cast<int>(rgba.size()), width, height, first);
}

void place_picture(int width, int height) {
  js_place(width, height);
}

void offer_file(std::string_view name, std::span<const uint8_t> bytes) {
  js_offer(name.data(), static_cast<int>(name.size()), bytes.data(),
           static_cast<int>(bytes.size()));
}

void report_left_out(size_t left_out, size_t limit) {
  // Passed as doubles, JavaScript's own number type.
  js_left_out(static_cast<double>(left_out), static_cast<double>(limit));
}

bool page_holds_motion() {
  return js_holds_motion() != 0;
}

void show_screen_text(std::string_view lines) {
  js_show_text(lines.data(), static_cast<int>(lines.size()));
}

void show_newest_heading(std::string_view text) {
  js_show_heading(text.data(), static_cast<int>(text.size()));
}

void report_caught_up() {
  js_caught_up();
}

void report_end(int status, std::string_view output) {
  js_end(status, output.data(), static_cast<int>(output.size()));
}

void wait_for_restart() {
  js_wait_for_restart();
}

}  // namespace host::web
