/*
 * Turns key events into a last-byte port and a bounded queue of BIOS keys. Each byte goes through
 * send, which overwrites the port; a character also goes through enqueue, which drops it when the
 * queue is full. next_repeat gives the time from which run_repeats has work.
 */
#include "pc/keyboard.h"

#include <algorithm>

namespace vpc {

void Keyboard::send(uint8_t byte) {
  data_port_ = byte;
  ++bytes_sent_;
}

void Keyboard::enqueue(uint8_t scan, uint8_t character) {
  if (queue_.size() < kQueueCapacity) queue_.push_back(BiosKey{scan, character});
}

// Pressing a held key sends its byte again but lists it once in held_, so one release clears it.
void Keyboard::press(uint8_t make_code, std::optional<uint8_t> character, Time now) {
  send(make_code);
  if (character) enqueue(make_code, *character);
  if (!is_held(make_code)) held_.push_back(make_code);
  repeat_ = Repeat{make_code, character, now + kTypematicDelay};
}

void Keyboard::attach_character(uint8_t character) {
  if (!repeat_) {
    queue_character(character);
    return;
  }
  repeat_->character = character;
  enqueue(repeat_->make_code, character);
}

void Keyboard::queue_character(uint8_t character) {
  enqueue(0, character);
}

bool Keyboard::store(BiosKey key) {
  if (queue_.size() >= kQueueCapacity) return false;
  queue_.push_back(key);
  return true;
}

// A key that is not held sends nothing. Make code 1Eh goes out as 9Eh. An older key still held
// does not take over the repeat.
void Keyboard::release(uint8_t make_code) {
  auto it = std::find(held_.begin(), held_.end(), make_code);
  if (it == held_.end()) return;
  held_.erase(it);
  send(static_cast<uint8_t>(make_code | 0x80));
  if (repeat_ && repeat_->make_code == make_code) repeat_.reset();
}

void Keyboard::release_all() {
  while (!held_.empty()) release(held_.back());
}

std::optional<Time> Keyboard::next_repeat() const {
  if (!repeat_) return std::nullopt;
  return repeat_->next;
}

void Keyboard::run_repeats(Time now) {
  while (repeat_ && repeat_->next <= now) {
    send(repeat_->make_code);
    if (repeat_->character) enqueue(repeat_->make_code, *repeat_->character);
    // Stepping from the due time, not from `now`, keeps the rate: a late call sends each repeat it
    // missed.
    repeat_->next += kTypematicPeriod;
  }
}

BiosKey Keyboard::take() {
  const BiosKey key = queue_.front();
  queue_.pop_front();
  return key;
}

bool Keyboard::is_held(uint8_t make_code) const {
  return std::find(held_.begin(), held_.end(), make_code) != held_.end();
}

}  // namespace vpc
