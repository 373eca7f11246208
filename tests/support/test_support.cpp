/*
 * Drives programs under test and checks what they leave behind. KeyFeed answers a program's waits
 * from a list of events, while run_script plays a whole script through the headless runner and
 * gathers its shots, messages and output. model_noise builds an expected picture that
 * first_difference can compare with a real one, and TempDir holds the files of one test.
 */
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

void KeyFeed::wait(vpc::Machine& machine) {
  if (on_wait) on_wait(machine);
  // With events {-2, 65, -1}, the first wait passes -2 to on_other and queues 65, the second
  // closes, and a third stops the run with kRanOut.
  for (;;) {
    if (next_ == events_.size()) throw vpc::HostStop{kRanOut};
    const int event = events_[next_++];
    if (event == kClose) {
      machine.request_close();
      return;
    }
    if (event < kClose) {
      if (!on_other) throw std::logic_error("an event of the test's own, and no on_other");
      on_other(event, machine);
      continue;
    }
    machine.keyboard().queue_character(static_cast<uint8_t>(event));
    return;
  }
}

HeadlessRun run_script(const std::function<void()>& program, const std::string& script,
                       host::headless::HeadlessOptions options) {
  HeadlessRun run;
  host::headless::ScriptError error;
  const auto steps = host::headless::parse_script(script, &error);
  if (!steps) {
    ADD_FAILURE() << "script line " << error.line << ": " << error.message;
    return run;
  }
  // Replaces any on_shot the caller set; a path shot twice keeps the later picture.
  options.on_shot = [&run](const std::string& path, const vpc::Picture& picture) {
    run.shots[path] = picture;
  };
  options.message = [&run](std::string_view text) { run.messages.emplace_back(text); };
  host::StringSink output;
  run.result = host::headless::run_headless(program, *steps, output, options);
  run.output = output.text();
  return run;
}

std::vector<uint8_t> model_noise(uint32_t& seed) {
  std::vector<uint8_t> pixels(320 * 400);
  for (int x = 0; x < 320; ++x) {
    // The step is drawn before the start, column by column; another order would give other noise
    // from the same seed.
    const int step = model_random_below(seed, 7) + 1;
    int v = model_random_below(seed, static_cast<uint16_t>(127 / step)) * step;
    for (int y = 0; y < 400; ++y) {
      pixels[static_cast<size_t>(y * 320 + x)] = static_cast<uint8_t>(v);
      // With step 5 the start is at most 24 * 5 = 120; from there the column goes 125, then 1,
      // since 130 is past 127.
      v = v + step > 127 ? 1 : v + step;
    }
  }
  return pixels;
}

std::string first_difference(const vpc::Picture& picture, const std::vector<uint8_t>& expected,
                             int top, int bottom) {
  const auto width = static_cast<size_t>(picture.width);
  for (auto i = static_cast<size_t>(top) * width; i < static_cast<size_t>(bottom) * width; ++i) {
    // A pixel missing on one side counts as -1, which no real pixel equals, so a short picture
    // shows up as a difference.
    const int actual = i < picture.indices.size() ? picture.indices[i] : -1;
    const int want = i < expected.size() ? expected[i] : -1;
    if (actual == want) continue;
    std::ostringstream text;
    text << "(" << i % width << ", " << i / width << "): actual " << actual << ", expected "
         << want;
    return text.str();
  }
  return "";
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vorkelan-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so the pattern must be a writable string.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken away its own rights to the directory, which would stop the removal. The
  // error_code forms report failures without throwing out of the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
