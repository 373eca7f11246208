/*
 * Turns a script's text into a list of steps in one pass over its lines. Each line is split at its
 * first space into a command word and the rest, and the word decides how the rest is read. Typed
 * text and single-character key names share one character lookup. The first bad line ends the
 * parse, and its number and message go to the caller's error.
 */
#include "host/headless/script.h"

#include <charconv>

#include "host/shared/cp437.h"

namespace host::headless {

namespace {

// An ASCII character must have a key of its own and is refused otherwise; only characters from 128
// up become a bare code page 437 code.
std::optional<ScriptKey> key_for_text_character(char32_t c) {
  if (c < 128) {
    const auto found = vpc::find_key_for_character(static_cast<char>(c));
    if (!found) return std::nullopt;
    return ScriptKey{found->key, found->shift, false, 0};
  }
  const auto code = cp437_from_unicode(c);
  if (!code) return std::nullopt;
  return ScriptKey{nullptr, false, false, *code};
}

// A script's text quoted in a message, cut short where it is long.
std::string quoted(std::string_view text) {
  constexpr size_t kShown = 40;
  if (text.size() <= kShown) return "\"" + std::string(text) + "\"";
  // If bytes 39 and 40 form one two-byte character, the cut moves from 40 back to 39 and the
  // character is left out whole.
  size_t cut = kShown;
  while (cut > 0 && (static_cast<uint8_t>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
  return "\"" + std::string(text.substr(0, cut)) + "...\"";
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::optional<ScriptKey> parse_key_name(std::string_view name) {
  bool ctrl = false;
  // The name must be longer than the prefix, so "ctrl+" alone is not taken as Ctrl with an empty
  // name; it fails further down as five characters.
  if (name.size() > 5 && name.substr(0, 5) == "ctrl+") {
    ctrl = true;
    name.remove_prefix(5);
  }
  // One-character names skip the name table and go through the character lookup, which also tells
  // whether Shift is needed.
  if (const vpc::PcKey* key = vpc::find_key(name); key != nullptr && name.size() > 1)
    return ScriptKey{key, false, ctrl, 0};
  const std::u32string chars = decode_utf8(name);
  if (chars.size() != 1) return std::nullopt;
  auto key = key_for_text_character(chars[0]);
  if (!key) return std::nullopt;
  if (ctrl && key->key == nullptr) return std::nullopt;  // no key to hold Ctrl with
  key->ctrl = ctrl;
  if (ctrl) key->shift = false;  // Ctrl+A and Ctrl+a are the same key
  return key;
}

std::optional<std::vector<ScriptStep>> parse_script(std::string_view text, ScriptError* error) {
  std::vector<ScriptStep> steps;
  int line_number = 0;
  // Reads line_number when called, so the error names the current line. The error pointer must not
  // be null.
  auto fail = [&](std::string message) {
    *error = ScriptError{line_number, std::move(message)};
    return std::nullopt;
  };
  // The returned reference holds only until the next step is added, so callers fill in the step at
  // once.
  auto step = [&](ScriptStep::Kind kind) -> ScriptStep& {
    steps.push_back(ScriptStep{kind, line_number, 0, {}, {}, {}});
    return steps.back();
  };

  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  while (!text.empty()) {
    // Counted before blank and comment lines are skipped, so that messages and steps carry the
    // line's true place in the file.
    ++line_number;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A NUL would end a file name early and name another file.
    if (line.find('\0') != std::string_view::npos) return fail("a NUL byte in the line");
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    // The # must be the line's first character; after a blank it is an unknown command.
    if (line.front() == '#') continue;

    const size_t space = line.find(' ');
    // Only the first space separates, so "type" followed by two spaces and an a types a space and
    // then the a.
    const std::string_view word = line.substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);

    if (word == "type") {
      // Keeps a kTaps step from being empty, since the cursor reads its first key without a check.
      if (rest.empty()) return fail("type needs text after \"type \"");
      const std::u32string characters = decode_utf8(rest);
      std::vector<ScriptKey> keys;
      keys.reserve(characters.size());
      for (char32_t c : characters) {
        const auto key = key_for_text_character(c);
        if (!key) return fail("type: a character the keyboard cannot type");
        keys.push_back(*key);
      }
      step(ScriptStep::Kind::kTaps).keys = std::move(keys);
    } else if (word == "wait") {
      uint32_t ticks = 0;
      const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), ticks);
      // from_chars accepts no sign or leading blank here and reports overflow through ec; the
      // pointer test refuses trailing text, as in "5x".
      if (rest.empty() || ec != std::errc{} || ptr != rest.data() + rest.size())
        return fail("wait needs a whole number of ticks, not " + quoted(rest));
      if (ticks > kMaxWaitTicks)
        return fail("wait: at most " + std::to_string(kMaxWaitTicks) + " ticks (about an hour)");
      step(ScriptStep::Kind::kWait).ticks = ticks;
    } else if (word == "down" || word == "up" || word == "key") {
      const auto key = parse_key_name(rest);
      if (!key) return fail("unknown key " + quoted(rest));
      if (word == "key") {
        step(ScriptStep::Kind::kTaps).keys = {*key};
      } else {
        step(word == "down" ? ScriptStep::Kind::kDown : ScriptStep::Kind::kUp).key = *key;
      }
    } else if (word == "shot") {
      // Five characters at least, so that ".png" alone is not taken as a file name.
      if (rest.size() < 5 || rest.substr(rest.size() - 4) != ".png")
        return fail("shot needs a file name ending in .png");
      step(ScriptStep::Kind::kShot).path = std::string(rest);
    } else if (word == "close" && rest.empty()) {
      step(ScriptStep::Kind::kClose);
    } else {
      return fail("unknown command " + quoted(line));
    }
  }
  return steps;
}

}  // namespace host::headless
