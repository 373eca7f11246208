#pragma once
// The keys a host typed that the BIOS queue has no room for yet. A PC's keyboard sends
// keys one at a time as they are typed, so a program that reads them late still gets them
// all; a window receives a burst of events at once. The backlog keeps the host's key
// events in their order and hands them to the PC only as far as the BIOS queue can take
// the characters they queue, so nothing typed is lost to a full queue. Pasted text joins
// the same line and is typed at the pace the program reads it. Only a program that reads
// the queue is waited for: one that has never taken a key from it gets every event at
// once, its port 60h news in time.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "host/shared/keyboard_input.h"
#include "pc/keyboard.h"
#include "pc/time.h"

namespace host {

class KeyBacklog {
 public:
  // The host's events, as KeyboardInput takes them.
  void key_down(const HostKeyEvent& event);
  void key_up(uint32_t position);
  void text_input(std::string_view utf8);
  // The PC sees every key released at once, so that no key repeats while the backlog
  // drains; a key press still waiting is released again when it has gone over.
  void focus_lost(KeyboardInput& input, vpc::Keyboard& keyboard);
  // Text to type, UTF-8. Each character becomes the BIOS entry its key on the US layout
  // queues, or an entry with no scan code where there is no such key; characters code
  // page 437 lacks are skipped. A line end (CR LF, LF or CR) is one Enter, a tab a Tab;
  // other control characters are skipped. At most kPasteLimit pasted characters wait at
  // a time; the rest of a paste is left out, and their number returned, for the host to
  // say so.
  size_t paste(std::string_view utf8);
  // Forgets everything not handed over yet.
  void clear() {
    events_.clear();
    pasted_.clear();
  }

  // Hands the events over in order, up to the first whose characters do not fit in the
  // BIOS queue. A key press and the text it typed go over together. Returns whether any
  // went over.
  bool hand_over(KeyboardInput& input, vpc::Keyboard& keyboard, vpc::Time now);
  bool empty() const { return events_.empty(); }

  // Far more than the whole form takes, all twelve answers and their Enters, and still
  // only a few kilobytes waiting.
  static constexpr size_t kPasteLimit = 4096;

 private:
  enum class Kind : uint8_t { kKeyDown, kKeyUp, kText, kFocusLost, kPasted };
  struct Event {
    Kind kind;
    HostKeyEvent key;   // kKeyDown; kKeyUp, its position alone
    std::string text;   // kText: the UTF-8
    size_t pasted = 0;  // kPasted: how many entries of pasted_, from its front, are its
  };

  // How many queue entries the event at `index` (with the text that follows a key press)
  // may take, and how many events go over with it.
  size_t entries_needed(size_t index, size_t* count) const;
  // Hands over the front event, or one character of a paste at the front.
  void deliver_front(KeyboardInput& input, vpc::Keyboard& keyboard, vpc::Time now);

  std::deque<Event> events_;
  std::deque<vpc::BiosKey> pasted_;  // pasted characters' queue entries, two bytes each
};

}  // namespace host
