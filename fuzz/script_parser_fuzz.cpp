// Any bytes as a headless script: the parser returns steps or names the first bad line,
// and what it returns is what the runner can carry out.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "fuzz/invariants.h"
#include "host/headless/script.h"

// Checks both outcomes of parse_script: a refusal must carry a line number within the text and a
// message, and accepted steps must come in line order and be well formed for their kind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // A last line without a newline counts too: "a\nb" has 2 lines, "a\n" has 1 and an empty text 0,
  // so an error reported for an empty script fails the check below.
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) +
                    (text.empty() || text.back() == '\n' ? 0 : 1);
  host::headless::ScriptError error{0, {}};
  const auto steps = parse_script(text, &error);
  if (!steps) {
    require(error.line >= 1 && error.line <= lines, "an error on a line the script lacks");
    require(!error.message.empty(), "an error without a message");
    return 0;
  }
  int last_line = 0;
  for (const host::headless::ScriptStep& step : *steps) {
    // Equal line numbers pass, since one line may give several steps.
    require(step.line >= last_line && step.line <= lines, "a step from no line or out of order");
    last_line = step.line;
    switch (step.kind) {
      case host::headless::ScriptStep::Kind::kDown:
      case host::headless::ScriptStep::Kind::kUp:
        // Only a down step must name a key or a character; an up step may name neither.
        require(step.key.key != nullptr || step.key.character != 0 ||
                    step.kind == host::headless::ScriptStep::Kind::kUp,
                "a key step with neither a key nor a character");
        require(step.key.key != nullptr || !step.key.ctrl, "Ctrl with no key to hold it with");
        break;
      case host::headless::ScriptStep::Kind::kTaps:
        require(!step.keys.empty(), "a tap line with no keys");
        for (const host::headless::ScriptKey& key : step.keys)
          require(key.key != nullptr || key.character != 0,
                  "a tap of neither a key nor a character");
        break;
      case host::headless::ScriptStep::Kind::kShot:
        // More than 4 characters means that something stands before the extension; ".png" alone
        // fails.
        require(step.path.size() > 4 && step.path.ends_with(".png"), "a shot not to a .png");
        // A NUL would cut the path short wherever it is used as a C string.
        require(step.path.find('\0') == std::string::npos, "a shot path holding a NUL byte");
        break;
      case host::headless::ScriptStep::Kind::kWait:
        require(step.ticks <= host::headless::kMaxWaitTicks, "a wait over the limit");
        break;
      case host::headless::ScriptStep::Kind::kClose:
        break;
    }
  }
  return 0;
}
