/*
 * Turns a fuzzer's bytes into headless script steps and runs a program on them. run_key_stream
 * first has key_stream_script decode the whole stream, then hands the finished steps to
 * run_headless with a string sink for the output. Decoding can't fail: a Reader gives 0 once the
 * bytes run out, and key indices wrap around the name table. The key table is resolved once per
 * process, on the first event that names a PC key.
 */
#include "fuzz/key_stream.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "fuzz/invariants.h"
#include "host/headless/programs.h"
#include "host/shared/output_sinks.h"

namespace {

constexpr uint8_t kCharacter = 0xF0;
constexpr uint8_t kTap = 0xF1;
constexpr uint8_t kDown = 0xF2;
constexpr uint8_t kUp = 0xF3;
constexpr uint8_t kWait = 0xF4;
constexpr uint8_t kClose = 0xF5;

constexpr std::array<std::string_view, 84> kKeyNames{
    "Esc", "Enter",  "Backspace", "Tab",    "Space",  "Left", "Right", "Up",  "Down", "Home",
    "End", "PageUp", "PageDown",  "Insert", "Delete", "F1",   "F2",    "F3",  "F4",   "F5",
    "F6",  "F7",     "F8",        "F9",     "F10",    "F11",  "F12",   "Kp0", "Kp1",  "Kp2",
    "Kp3", "Kp4",    "Kp5",       "Kp6",    "Kp7",    "Kp8",  "Kp9",   "a",   "b",    "c",
    "d",   "e",      "f",         "g",      "h",      "i",    "j",     "k",   "l",    "m",
    "n",   "o",      "p",         "q",      "r",      "s",    "t",     "u",   "v",    "w",
    "x",   "y",      "z",         "0",      "1",      "2",    "3",     "4",   "5",    "6",
    "7",   "8",      "9",         "-",      "=",      "[",    "]",     ";",   "'",    "`",
    "\\",  ",",      ".",         "/"};

std::array<const vpc::PcKey*, kKeyNames.size()> look_up_keys() {
  std::array<const vpc::PcKey*, kKeyNames.size()> keys{};
  for (size_t i = 0; i < kKeyNames.size(); ++i) {
    // Resolving every name at once makes a misspelt one abort on the first keyed event, not only
    // when a stream happens to pick it.
    keys[i] = vpc::find_key(kKeyNames[i]);
    require(keys[i] != nullptr, "a key name the keyboard does not know");
  }
  return keys;
}

// The PC key a stream names by index k, modulo the number of keys.
const vpc::PcKey& stream_key(uint8_t k) {
  static const auto keys = look_up_keys();
  // The modulo makes any byte a valid key: with 84 names, 84 wraps to Esc and 255 to index 3, Tab.
  return *keys[k % keys.size()];
}

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool done() const { return at_ >= bytes_.size(); }
  // Reading past the end gives 0, so an event cut off by the end of the stream still completes: a
  // lone F1 as the last byte becomes a tap of Esc without modifiers.
  uint8_t next() { return done() ? 0 : bytes_[at_++]; }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

host::headless::ScriptKey pc_key(Reader& in) {
  // Key and modifiers are read in separate statements because the stream's byte order matters, and
  // function arguments would have no fixed order of evaluation.
  const vpc::PcKey& key = stream_key(in.next());
  const uint8_t modifiers = in.next();
  return host::headless::ScriptKey{&key, (modifiers & 1) != 0, (modifiers & 2) != 0, 0};
}

host::headless::ScriptStep step(host::headless::ScriptStep::Kind kind, int line) {
  host::headless::ScriptStep s{kind, line, 0, {}, {}, {}};
  return s;
}

}  // namespace

std::vector<host::headless::ScriptStep> key_stream_script(std::span<const uint8_t> bytes) {
  std::vector<host::headless::ScriptStep> steps;
  Reader in(bytes);
  uint32_t wait_ticks_left = kStreamWaitTicks;
  // Each event is a "line" of its own, numbered from 1, for the runner's messages.
  for (int line = 1; !in.done(); ++line) {
    const uint8_t op = in.next();
    // Down is the starting kind, which typed characters and F2 keep; the other events change it
    // below.
    host::headless::ScriptStep s = step(host::headless::ScriptStep::Kind::kDown, line);
    switch (op) {
      case kTap: {
        s.key = pc_key(in);
        steps.push_back(s);
        host::headless::ScriptStep wait = step(host::headless::ScriptStep::Kind::kWait, line);
        wait.ticks = 2;
        steps.push_back(wait);
        // The down step was pushed as a copy, so s can be reused with the same key and modifiers;
        // the push after the switch adds it as the up step.
        s.kind = host::headless::ScriptStep::Kind::kUp;
        break;
      }
      case kDown:
        s.key = pc_key(in);
        break;
      case kUp:
        s.kind = host::headless::ScriptStep::Kind::kUp;
        s.key = pc_key(in);
        break;
      case kWait:
        s.kind = host::headless::ScriptStep::Kind::kWait;
        // With 50 ticks left, F4 C8 waits 50 instead of 200, and every later F4 still adds a step,
        // of 0 ticks.
        s.ticks = std::min<uint32_t>(in.next(), wait_ticks_left);
        wait_ticks_left -= s.ticks;
        break;
      case kClose:
        s.kind = host::headless::ScriptStep::Kind::kClose;
        break;
      case kCharacter:
        s.key.character = in.next();
        break;
      default:
        s.key.character = op;
        break;
    }
    steps.push_back(s);
  }
  return steps;
}

KeyStreamRun run_key_stream(std::string_view program, std::span<const uint8_t> bytes,
                            const std::filesystem::path& directory) {
  const std::vector<host::headless::ScriptStep> script = key_stream_script(bytes);
  host::headless::HeadlessOptions options;
  options.directory = directory;
  options.message = [](std::string_view) {};
  host::StringSink output;
  const host::headless::HeadlessResult result =
      run_headless(host::headless::find_program(program)->entry, script, output, options);
  return {result, output.text()};
}
