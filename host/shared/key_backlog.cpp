#include "host/shared/key_backlog.h"

#include <algorithm>
#include <optional>

#include "host/shared/cp437.h"
#include "pc/pc_keys.h"

namespace host {

namespace {

size_t queued_characters(std::string_view utf8) {
  const std::u32string text = decode_utf8(utf8);
  return static_cast<size_t>(std::count_if(
      text.begin(), text.end(), [](char32_t c) { return cp437_from_unicode(c).has_value(); }));
}

vpc::BiosKey entry_of_key(vpc::PcKeyId id) {
  const vpc::PcKey& key = vpc::pc_key(id);
  return vpc::BiosKey{key.make_code, static_cast<uint8_t>(key.plain)};
}

// The queue entry a typed character makes, if it can be typed.
std::optional<vpc::BiosKey> pasted_entry(char32_t c) {
  if (c == U'\t') return entry_of_key(vpc::PcKeyId::kTab);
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
  events_.push_back(Event{Kind::kKeyDown, event, {}});
}

void KeyBacklog::key_up(uint32_t position) {
  HostKeyEvent up;
  up.position = position;
  events_.push_back(Event{Kind::kKeyUp, up, {}});
}

void KeyBacklog::text_input(std::string_view utf8) {
  events_.push_back(Event{Kind::kText, {}, std::string(utf8)});
}

void KeyBacklog::focus_lost(KeyboardInput& input, vpc::Keyboard& keyboard) {
  input.release_all(keyboard);
  if (!events_.empty()) events_.push_back(Event{Kind::kFocusLost, {}, {}});
}

size_t KeyBacklog::paste(std::string_view utf8) {
  size_t taken = 0;
  size_t left_out = 0;
  bool after_cr = false;
  // Decoded a piece at a time, so that a long paste costs no copy of four bytes a character.
  constexpr size_t kPiece = 4096;
  while (!utf8.empty()) {
    size_t end = std::min(kPiece, utf8.size());
    // A piece ends before a character's continuation bytes, never inside the character.
    for (int back = 0; back < 3 && end < utf8.size() && end > 1 &&
                       (static_cast<uint8_t>(utf8[end]) & 0xC0) == 0x80;
         ++back)
      --end;
    for (const char32_t c : decode_utf8(utf8.substr(0, end))) {
      const bool lf_of_crlf = after_cr && c == U'\n';
      after_cr = c == U'\r';
      if (lf_of_crlf) continue;
      const std::optional<vpc::BiosKey> entry =
          c == U'\r' || c == U'\n' ? entry_of_key(vpc::PcKeyId::kEnter) : pasted_entry(c);
      if (!entry) continue;
      if (pasted_.size() >= kPasteLimit) {
        ++left_out;
        continue;
      }
      pasted_.push_back(*entry);
      ++taken;
    }
    utf8.remove_prefix(end);
  }
  if (taken > 0) {
    if (events_.empty() || events_.back().kind != Kind::kPasted)
      events_.push_back(Event{Kind::kPasted, {}, {}});
    events_.back().pasted += taken;
  }
  return left_out;
}

size_t KeyBacklog::entries_needed(size_t index, size_t* count) const {
  const Event& event = events_[index];
  *count = 1;
  switch (event.kind) {
    case Kind::kKeyUp:
    case Kind::kFocusLost:
      return 0;
    case Kind::kPasted:
      return 1;
    case Kind::kText:
      return queued_characters(event.text);
    case Kind::kKeyDown:
      break;
  }
  // A modifier or a key the PC lacks queues nothing, so it need not wait for room.
  const HostKey host = host_key(event.key);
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

void KeyBacklog::deliver_front(KeyboardInput& input, vpc::Keyboard& keyboard, vpc::Time now) {
  Event& event = events_.front();
  switch (event.kind) {
    case Kind::kKeyDown:
      input.key_down(keyboard, event.key, now);
      break;
    case Kind::kKeyUp:
      input.key_up(keyboard, event.key.position);
      break;
    case Kind::kText:
      input.text_input(keyboard, event.text);
      break;
    case Kind::kFocusLost:
      input.release_all(keyboard);
      break;
    case Kind::kPasted:
      keyboard.store(pasted_.front());
      pasted_.pop_front();
      if (--event.pasted > 0) return;
      break;
  }
  events_.pop_front();
}

bool KeyBacklog::hand_over(KeyboardInput& input, vpc::Keyboard& keyboard, vpc::Time now) {
  const size_t waiting = events_.size() + pasted_.size();
  while (!events_.empty()) {
    size_t count = 0;
    // Text longer than the whole queue (an input method's) goes once the queue is empty.
    const size_t needed = std::min(entries_needed(0, &count), vpc::Keyboard::kQueueCapacity);
    // A program that reads only port 60h sees every key as it comes, as on a PC, and the
    // characters its full queue cannot take are dropped, as on a PC.
    if (keyboard.queue_read() && keyboard.queue_size() + needed > vpc::Keyboard::kQueueCapacity)
      break;
    for (; count > 0; --count) deliver_front(input, keyboard, now);
  }
  return events_.size() + pasted_.size() != waiting;
}

}  // namespace host
