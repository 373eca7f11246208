#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "pc/time.h"

namespace vpc {

// One entry of the BIOS keyboard queue: scan code and character code.
struct BiosKey {
  uint8_t scan = 0;
  uint8_t character = 0;
};

// The keyboard, its controller's data port 60h and the BIOS keyboard queue.
// The port holds the last byte the keyboard sent (a make code, or the make code plus 80h
// for a release) and reading it removes nothing. The BIOS turns each make code that has
// a character into a queue entry; the queue holds 15 entries and drops keys beyond that.
// Only the key pressed last repeats while held: its make code, and its character, after
// the typematic delay and then at the typematic rate.
class Keyboard {
 public:
  static constexpr size_t kQueueCapacity = 15;

  // ---- the host's side ----
  // A key goes down at `now`. `character` is the BIOS character code it produces, if any.
  void press(uint8_t make_code, std::optional<uint8_t> character, Time now);
  // The character of the key pressed last, known only after the key went down (a window's
  // text input arrives after its key event): queued now and repeated with the key.
  void attach_character(uint8_t character);
  // A character that arrives with no key of its own (an input method): queued only.
  void queue_character(uint8_t character);
  // INT 16h function 05h: a program stores a key into the queue; false when it is full.
  bool store(BiosKey key);
  void release(uint8_t make_code);
  void release_all();
  // When the held key repeats next, if one does.
  std::optional<Time> next_repeat() const;
  // Sends every repeat that is due at or before `now`.
  void run_repeats(Time now);

  // ---- the processor's side ----
  uint8_t data_port() const { return data_port_; }
  // How many bytes the keyboard has sent so far; a change means the port has news.
  uint64_t bytes_sent() const { return bytes_sent_; }
  bool queue_empty() const { return queue_.empty(); }
  size_t queue_size() const { return queue_.size(); }
  BiosKey take();  // the oldest queue entry; the queue must not be empty
  // Whether the program has ever asked the queue for a key (info only reads port 60h).
  bool queue_read() const { return queue_read_; }
  void mark_queue_read() { queue_read_ = true; }
  bool is_held(uint8_t make_code) const;

 private:
  void send(uint8_t byte);
  void enqueue(uint8_t scan, uint8_t character);

  struct Repeat {
    uint8_t make_code;
    std::optional<uint8_t> character;
    Time next;
  };

  uint8_t data_port_ = 0;
  uint64_t bytes_sent_ = 0;
  std::deque<BiosKey> queue_;
  bool queue_read_ = false;
  std::vector<uint8_t> held_;
  std::optional<Repeat> repeat_;
};

}  // namespace vpc
