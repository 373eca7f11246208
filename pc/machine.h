#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "pc/addresses.h"
#include "pc/dos_files.h"
#include "pc/far_ptr.h"
#include "pc/keyboard.h"
#include "pc/memory_arena.h"
#include "pc/processor.h"
#include "pc/screen_text.h"
#include "pc/vga.h"

namespace vpc {

class Machine;

// Whatever runs a machine: the window in real time, the headless runner on a virtual
// clock, the web page. The machine calls idle() on the program's own stack whenever the
// program waits: in read_key with an empty queue, reading the BIOS tick counter again
// before it has moved, or reading port 60h over and over with nothing new. The host lets
// time pass there (timer_tick, key presses, refreshes, request_close) and returns; the
// program then looks again.
//
// What idle() must survive: the ticks and the close it delivers run program code (the
// tick handler, the Ctrl-Break handler), and that code can end the process. The end is a
// C++ exception (ProcessEnded) that unwinds through idle() to Machine::run, so a host
// keeps no state across idle() that such an unwinding would leave half changed, and
// catches nothing of it. A host ends a run early itself by throwing HostStop.
class Host {
 public:
  virtual ~Host() = default;
  virtual void idle(Machine& machine) = 0;
};

// Thrown by the end of a process (DOS function 4Ch) and caught by Machine::run.
struct ProcessEnded {
  uint8_t status;
};

// Thrown by a host to end a run with this status (the headless runner's time-out).
struct HostStop {
  int status;
};

struct MachineConfig {
  std::filesystem::path current_directory = ".";
  uint32_t free_memory = 600 * 1024;  // what DOS can hand out to the program
  // A test aid: every port write of the main flow is followed by a timer tick, so that
  // code which must not be split by the tick handler shows whether it keeps ticks out.
  bool tick_after_each_port_write = false;
  // The host's file calls behind DOS's files; the real ones when null. A test's double
  // makes them fail.
  HostFileSystem* file_system = nullptr;
  // Told of each file that DOS could not create, by its host path and the host's error
  // (an errno), before the program hears of it: a host whose user sees no console can say
  // where and why beside what the program says.
  std::function<void(const std::filesystem::path&, int error)> on_create_refused = nullptr;
  // Keep the text runs the programs report (screen_text()); otherwise the port that
  // carries them is ignored.
  bool keep_screen_text = false;
  // A test aid: a ROM whose glyphs are all blank, so that a picture shows what the
  // screen holds besides its text.
  bool blank_font = false;
};

// The virtual PC: VGA, keyboard, timer, ROM, the BIOS data area, DOS's files, memory and
// interrupt vectors. It runs no machine code: a program is a C++ procedure that reaches
// the machine only through the calls of its processor's side (Processor, pc/processor.h,
// wrapped for program code in common/pc.h), and interrupt handlers are C++ procedures
// with far addresses. What follows here is the host's side.
class Machine : public Processor {
 public:
  static constexpr FarPtr kBiosIret{kRomSegment, 0xFF53};    // the ROM's default handler
  static constexpr FarPtr kDosBreakHandler{0x0070, 0x0180};  // DOS's Ctrl-Break handler
  static constexpr uint16_t kProgramCodeSegment = 0x1000;
  // A program that reads port 60h this many times, or the tick counter twice, without news
  // is waiting. The first look after news is not: info samples the tick count once at
  // each frame's start and polls the keyboard four times a pass.
  static constexpr int kStaleKeyboardReadsBeforeIdle = 4;
  static constexpr int kStaleTickReadsBeforeIdle = 2;

  Machine(const MachineConfig& config, Host& host, OutputSink& standard_output);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Runs a program to its end and returns its exit status (0 when the entry returns).
  // While it runs, this machine is the one that active() returns.
  int run(const std::function<void()>& program);
  static Machine& active();

  // ---- the host's side ----
  void timer_tick();     // the timer's interrupt: BIOS tick counter + 1, then INT 1Ch
  void request_close();  // the window's close button: Ctrl-Break, INT 23h, at the next idle
  // In idle(): whether the program waits for a key only (in read_key, or polling port
  // 60h) with no handler of its own on the timer tick, so that nothing it can see changes
  // with a tick. A real-time host may then leave the ticks that fall due until it wakes
  // for something else (a key, a repeat, a picture): they only move a counter that the
  // program is not reading, and the first look at it finds it moved on as after a stall.
  bool ticks_unobserved() const {
    return waiting_for_ != WaitingFor::kTickCounter && vectors_[kTimerTickVector] == kBiosIret;
  }
  // In idle(): whether the program waits for a key rather than for the tick counter to
  // move (as between the frames of an animation).
  bool waits_for_key() const { return waiting_for_ == WaitingFor::kKey; }
  Keyboard& keyboard() { return keyboard_; }
  const Vga& vga() const { return vga_; }
  uint32_t tick_counter() const { return tick_counter_; }
  FarPtr vector(uint8_t number) const { return vectors_[number]; }
  const MemoryArena& memory() const { return memory_; }
  const DosFiles& files() const { return files_; }
  // The text `picture`, the display's picture now, shows; empty unless the config asked
  // to keep it.
  const std::vector<TextRun>& screen_text(const Picture& picture) {
    return screen_text_.shown(picture);
  }
  // Changes with what screen_text() gives for the same pixels.
  uint64_t screen_text_changes() const { return screen_text_.changes(); }

 private:
  friend class Processor;  // the processor's side works on the machine's state

  enum class WaitingFor : uint8_t { kKey, kTickCounter };
  void idle(WaitingFor what);
  void interrupt(FarPtr target);  // a hardware interrupt: IF cleared for the handler
  void invoke(FarPtr target);
  void deliver_pending_tick();
  uint8_t bios_data_byte(uint32_t linear) const;

  Host& host_;
  MachineConfig config_;
  Vga vga_;
  Keyboard keyboard_;
  DosFiles files_;
  MemoryArena memory_;
  std::array<uint8_t, 65536> rom_{};
  ScreenText screen_text_{rom_};
  std::array<FarPtr, 256> vectors_{};
  std::vector<InterruptHandler> program_code_;

  bool interrupts_enabled_ = true;
  int interrupt_depth_ = 0;
  bool tick_pending_ = false;
  bool close_pending_ = false;
  WaitingFor waiting_for_ = WaitingFor::kKey;  // what the program waits for, in idle()
  uint32_t tick_counter_ = 0;
  bool tick_moved_since_read_ = true;
  int stale_tick_reads_ = 0;
  uint64_t keyboard_bytes_at_last_read_ = 0;
  int stale_keyboard_reads_ = 0;
};

}  // namespace vpc
