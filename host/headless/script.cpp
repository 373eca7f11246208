#include "host/headless/script.h"

#include <charconv>

#include "host/shared/cp437.h"

namespace {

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

}  // namespace

std::optional<ScriptKey> parse_key_name(std::string_view name) {
  bool ctrl = false;
  if (name.size() > 5 && name.substr(0, 5) == "ctrl+") {
    ctrl = true;
    name.remove_prefix(5);
  }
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
  auto fail = [&](std::string message) {
    *error = ScriptError{line_number, std::move(message)};
    return std::nullopt;
  };
  auto tap = [&](const ScriptKey& key) {
    steps.push_back(ScriptStep{ScriptStep::Kind::kDown, line_number, 0, key, {}});
    steps.push_back(ScriptStep{ScriptStep::Kind::kWait, line_number, 2, {}, {}});
    steps.push_back(ScriptStep{ScriptStep::Kind::kUp, line_number, 0, key, {}});
  };

  while (!text.empty()) {
    ++line_number;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (line.front() == '#') continue;

    const size_t space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);

    if (word == "type") {
      if (rest.empty()) return fail("type needs text after \"type \"");
      for (char32_t c : decode_utf8(rest)) {
        const auto key = key_for_text_character(c);
        if (!key) return fail("type: a character the keyboard cannot type");
        tap(*key);
      }
    } else if (word == "wait") {
      uint32_t ticks = 0;
      const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), ticks);
      if (rest.empty() || ec != std::errc{} || ptr != rest.data() + rest.size())
        return fail("wait needs a whole number of ticks, not \"" + std::string(rest) + "\"");
      steps.push_back(ScriptStep{ScriptStep::Kind::kWait, line_number, ticks, {}, {}});
    } else if (word == "down" || word == "up" || word == "key") {
      const auto key = parse_key_name(rest);
      if (!key) return fail("unknown key \"" + std::string(rest) + "\"");
      if (word == "key") {
        tap(*key);
      } else {
        const auto kind = word == "down" ? ScriptStep::Kind::kDown : ScriptStep::Kind::kUp;
        steps.push_back(ScriptStep{kind, line_number, 0, *key, {}});
      }
    } else if (word == "shot") {
      if (rest.size() < 5 || rest.substr(rest.size() - 4) != ".png")
        return fail("shot needs a file name ending in .png");
      steps.push_back(ScriptStep{ScriptStep::Kind::kShot, line_number, 0, {}, std::string(rest)});
    } else if (word == "close" && rest.empty()) {
      steps.push_back(ScriptStep{ScriptStep::Kind::kClose, line_number, 0, {}, {}});
    } else {
      return fail("unknown command \"" + std::string(line) + "\"");
    }
  }
  return steps;
}
