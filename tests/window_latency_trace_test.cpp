// The window's key latency trace: which key is timed, what ends its timing, and the line
// it reports.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/window/latency_trace.h"

namespace {

// One millisecond in the machine's time units, so the steps below can be written in milliseconds.
constexpr vpc::Time kMs = vpc::kUnitsPerSecond / 1000;

struct Step {
  enum { kKey, kShown, kNothingNew } what;
  vpc::Time at_ms;
  // Read for kKey steps alone: how long the key had already waited in SDL's queue.
  uint32_t queued_ms = 0;
};

// Plays the steps into a fresh trace and returns everything it wrote.
std::string trace(bool on, const std::vector<Step>& steps) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  {
    host::window::LatencyTrace latency(on, out);
    for (const Step& step : steps) {
      const vpc::Time now = step.at_ms * kMs;
      if (step.what == Step::kKey) latency.key_pressed(now, step.queued_ms);
      if (step.what == Step::kShown) latency.picture_shown(now);
      if (step.what == Step::kNothingNew) latency.no_new_picture();
    }
  }
  // The stream's buffer and size are sure to be current only after a flush or close, so the text
  // is copied after this. The buffer then belongs to the caller, who must free it.
  std::fclose(out);
  std::string result(text, size);
  std::free(text);
  return result;
}

TEST(WindowLatencyTrace, TimesOneKeyAtATimeUntilItsPictureIsShown) {
  const std::string line = "key to screen: 12.00 ms, after 3 ms in SDL's event queue\n";
  struct Case {
    const char* what;
    bool on;
    std::vector<Step> steps;
    std::string report;
  };
  // The expected 12.00 ms is 112 - 100. Were the second key at 105 timed instead, the report would
  // say 7.00 ms after 9 ms in the queue. In the dropped case the picture at 200 must not be
  // charged to the key at 90.
  const Case cases[] = {
      {"a key and its picture", true, {{Step::kKey, 100, 3}, {Step::kShown, 112}}, line},
      {"the trace off", false, {{Step::kKey, 100, 3}, {Step::kShown, 112}}, ""},
      {"a second key before the picture is not timed",
       true,
       {{Step::kKey, 100, 3}, {Step::kKey, 105, 9}, {Step::kShown, 112}},
       line},
      {"a key that changed nothing is dropped",
       true,
       {{Step::kKey, 90, 1}, {Step::kNothingNew, 95}, {Step::kShown, 200}},
       ""},
      {"a picture without a key", true, {{Step::kShown, 112}}, ""},
      {"one report a key",
       true,
       {{Step::kKey, 100, 3}, {Step::kShown, 112}, {Step::kShown, 130}},
       line},
      {"the next key after a report",
       true,
       {{Step::kKey, 50, 0}, {Step::kNothingNew, 60}, {Step::kKey, 100, 3}, {Step::kShown, 112}},
       line},
  };
  for (const Case& c : cases) EXPECT_EQ(trace(c.on, c.steps), c.report) << c.what;
}

}  // namespace
