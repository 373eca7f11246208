#include "host/shared/key_backlog.h"

#include <algorithm>
#include <optional>

#include "host/shared/cp437.h"
#include "host/shared/key_positions.h"
#include "pc/pc_keys.h"

namespace {

size_t queued_characters(std::string_view utf8) {
  const std::u32string text = decode_utf8(utf8);
  return static_cast<size_t>(std::count_if(
      text.begin(), text.end(), [](char32_t c) { return cp437_from_unicode(c).has_value(); }));
}

vpc::BiosKey entry_of_key(const char* name) {
  const vpc::PcKey* key = vpc::find_key(name);
  return vpc::BiosKey{key->make_code, static_cast<uint8_t>(key->plain)};
}

// The queue entry a typed character makes, if it can be typed.
std::optional<vpc::BiosKey> pasted_entry(char32_t c) {
  if (c == U'\t') return entry_of_key("Tab");
  if (c < 0x20 || c == 0x7F) return std::nullopt;
  const std::optional<uint8_t> code = cp437_from_unicode(c);
  if (!code) return std::nullopt;
  uint8_t scan = 0;
  if (c < 0x80) {
    if (const auto key = vpc::find_key_for_character(static_cast<char>(c)))
      scan = key->key->make_code;
  }
  return vpc::BiosKey{scan, *code};
}

}  // namespace

void KeyBacklog::key_down(const HostKeyEvent& event) {
  Event e{Kind::kKeyDown, event, std::string(event.code)};
  e.key.code = {};
  events_.push_back(std::move(e));
}

void KeyBacklog::key_up(std::string_view code) {
  events_.push_back(Event{Kind::kKeyUp, {}, std::string(code)});
}

void KeyBacklog::text_input(std::string_view utf8) {
  events_.push_back(Event{Kind::kText, {}, std::string(utf8)});
}

void KeyBacklog::focus_lost(KeyboardInput& input, vpc::Keyboard& keyboard) {
  input.release_all(keyboard);
  if (!events_.empty()) events_.push_back(Event{Kind::kFocusLost, {}, {}});
}

void KeyBacklog::paste(std::string_view utf8) {
  const std::u32string text = decode_utf8(utf8);
  for (size_t i = 0; i < text.size(); ++i) {
    std::optional<vpc::BiosKey> entry;
    if (text[i] == U'\r' || text[i] == U'\n') {
      if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      entry = entry_of_key("Enter");
    } else {
      entry = pasted_entry(text[i]);
    }
    if (entry) events_.push_back(Event{Kind::kStore, {}, {}, *entry});
  }
}

size_t KeyBacklog::entries_needed(size_t index, size_t* count) const {
  const Event& event = events_[index];
  *count = 1;
  switch (event.kind) {
    case Kind::kKeyUp:
    case Kind::kFocusLost:
      return 0;
    case Kind::kStore:
      return 1;
    case Kind::kText:
      return queued_characters(event.text);
    case Kind::kKeyDown:
      break;
  }
  // A modifier or a key the PC lacks queues nothing, so it need not wait for room.
  const HostKey host = host_key(event.text, event.key.num_lock);
  if (host.key == nullptr ||
      (!host.layout_text && !vpc::bios_character(*host.key, event.key.shift, event.key.ctrl)))
    return 0;
  if (index + 1 < events_.size() && events_[index + 1].kind == Kind::kText) {
    // Either the key queues its own character and its text is dropped, or the text gives
    // the key its characters.
    *count = 2;
    return std::max<size_t>(1, queued_characters(events_[index + 1].text));
  }
  return 1;
}

void KeyBacklog::deliver(Event& event, KeyboardInput& input, vpc::Keyboard& keyboard,
                         vpc::Time now) {
  switch (event.kind) {
    case Kind::kKeyDown:
      event.key.code = event.text;
      input.key_down(keyboard, event.key, now);
      break;
    case Kind::kKeyUp:
      input.key_up(keyboard, event.text);
      break;
    case Kind::kText:
      input.text_input(keyboard, event.text);
      break;
    case Kind::kFocusLost:
      input.release_all(keyboard);
      break;
    case Kind::kStore:
      keyboard.store(event.entry);
      break;
  }
}

bool KeyBacklog::hand_over(KeyboardInput& input, vpc::Keyboard& keyboard, vpc::Time now) {
  const size_t waiting = events_.size();
  while (!events_.empty()) {
    size_t count = 0;
    // Text longer than the whole queue (an input method's) goes once the queue is empty.
    const size_t needed = std::min(entries_needed(0, &count), vpc::Keyboard::kQueueCapacity);
    // A program that reads only port 60h sees every key as it comes, as on a PC, and the
    // characters its full queue cannot take are dropped, as on a PC.
    if (keyboard.queue_read() && keyboard.queue_size() + needed > vpc::Keyboard::kQueueCapacity)
      break;
    for (; count > 0; --count) {
      deliver(events_.front(), input, keyboard, now);
      events_.pop_front();
    }
  }
  return events_.size() != waiting;
}
