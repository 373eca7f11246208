/*
 * Runs a C++ procedure as the program of a virtual PC and serves its port, memory, interrupt and
 * DOS calls from the devices that one machine object owns. The Processor functions reach that
 * object through machine(), while run() makes it the active one for as long as the program lasts.
 * When the program waits, idle() hands control to the host on the program's own stack, and timer
 * ticks and a close request come back from there as calls of interrupt handlers. The program ends
 * by an exception that unwinds through all of this to run().
 */
#include "pc/machine.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "assets/assets.h"

namespace vpc {

namespace {

// Set and cleared by run(), null between runs. Runs must not nest, since the end of the inner one
// would leave this null for the outer.
Machine* g_active = nullptr;

// Wraps at 1 MB as 20 address lines do: FFFF:0010 gives 100000h, masked to 0.
constexpr uint32_t linear(uint16_t segment, uint16_t offset) {
  return ((static_cast<uint32_t>(segment) << 4) + offset) & 0xFFFFF;
}

constexpr uint32_t kVgaWindow = linear(kDisplaySegment, 0);
constexpr uint32_t kBiosDataArea = linear(kBiosDataSegment, 0);
constexpr uint32_t kTickCounter = linear(kBiosDataSegment, kTickCountLow);
constexpr uint32_t kRom = linear(kRomSegment, 0);

}  // namespace

Machine::Machine(const MachineConfig& config, Host& host, OutputSink& standard_output)
    : host_(host),
      config_(config),
      files_(config.current_directory, standard_output,
             config.file_system != nullptr ? *config.file_system : posix_file_system()),
      memory_(config.free_memory) {
  files_.on_create_refused(config.on_create_refused);
  if (!config.blank_font)
    std::copy(assets::rom_font_8x8, assets::rom_font_8x8 + sizeof(assets::rom_font_8x8),
              rom_.begin() + kRomFontOffset);
  // invoke() recognises this address by comparison and never executes the byte; it is there for a
  // program that reads the ROM.
  rom_[kBiosIret.offset] = 0xCF;  // IRET
  vectors_.fill(kBiosIret);
  vectors_[kCtrlBreakVector] = kDosBreakHandler;
}

Machine& Machine::active() {
  if (g_active == nullptr) throw std::logic_error("no virtual PC is running a program");
  return *g_active;
}

// An exception of another type, such as invoke()'s runtime_error, passes on to the caller, but the
// two guards still restore the break vector and unbind the machine.
int Machine::run(const std::function<void()>& program) {
  struct Binding {
    explicit Binding(Machine* m) { g_active = m; }
    ~Binding() { g_active = nullptr; }
  } binding(this);
  // DOS puts back the Ctrl-Break vector of the process that ends, whichever way it ends.
  struct BreakVector {
    Machine& m;
    ~BreakVector() { m.vectors_[kCtrlBreakVector] = kDosBreakHandler; }
  } break_vector{*this};
  try {
    program();
    return 0;
  } catch (const ProcessEnded& ended) {
    return ended.status;
  } catch (const HostStop& stop) {
    return stop.status;
  }
}

void Processor::out8(uint16_t port, uint8_t value) {
  Machine& m = machine();
  m.vga_.out8(port, value);
  // Not inside a handler: one that had enabled interrupts would otherwise be entered again by its
  // own port writes.
  if (m.config_.tick_after_each_port_write && m.interrupt_depth_ == 0) m.timer_tick();
}

void Processor::out16(uint16_t port, uint16_t value) {
  Machine& m = machine();
  // OUT DX, AX: one instruction, so no interrupt comes between the two bytes.
  m.vga_.out8(port, static_cast<uint8_t>(value & 0xFF));
  // The high byte goes to the next port, so 0F02h written to 3C4h selects index 02h and puts 0Fh
  // in the data port 3C5h.
  m.vga_.out8(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
  if (m.config_.tick_after_each_port_write && m.interrupt_depth_ == 0) m.timer_tick();
}

void Processor::out_bytes8(uint16_t port, std::span<const uint8_t> bytes) {
  Machine& m = machine();
  // Beside the picture: neither the VGA nor the test aid's tick sees it.
  if (port == kScreenTextPort) {
    if (m.config_.keep_screen_text)
      for (const uint8_t byte : bytes) m.screen_text_.take(byte);
    return;
  }
  // Separate writes, unlike out16, so the test aid's tick can fall between two bytes.
  for (const uint8_t byte : bytes) out8(port, byte);
}

uint8_t Processor::in8(uint16_t port) {
  Machine& m = machine();
  if (port == kKeyboardDataPort) {
    // Compares the count of bytes sent, not the byte itself, because a held key sends the same
    // make code again.
    if (m.keyboard_.bytes_sent() == m.keyboard_bytes_at_last_read_) {
      if (++m.stale_keyboard_reads_ >= Machine::kStaleKeyboardReadsBeforeIdle) {
        m.stale_keyboard_reads_ = 0;
        m.idle(Machine::WaitingFor::kKey);
      }
    } else {
      m.stale_keyboard_reads_ = 0;
    }
    // Taken after idle(), so a byte that arrived there counts as seen: this same read returns it.
    m.keyboard_bytes_at_last_read_ = m.keyboard_.bytes_sent();
    return m.keyboard_.data_port();
  }
  uint8_t value = 0xFF;  // an undecoded port reads as all ones
  m.vga_.in8(port, &value);
  return value;
}

void Processor::write8(uint16_t segment, uint16_t offset, uint8_t value) {
  Machine& m = machine();
  const uint32_t address = linear(segment, offset);
  if (address >= kVgaWindow && address < kVgaWindow + 0x10000)
    m.vga_.memory_write(static_cast<uint16_t>(address - kVgaWindow), value);
  // The BIOS data area and the ROM are read-only to the programs here.
}

uint8_t Machine::bios_data_byte(uint32_t address) const {
  // Lowest byte first: a count of 00012345h reads as 45h, 23h, 01h, 00h.
  if (address >= kTickCounter && address < kTickCounter + 4)
    return static_cast<uint8_t>(tick_counter_ >> (8 * (address - kTickCounter)));
  return 0;
}

uint8_t Processor::read8(uint16_t segment, uint16_t offset) {
  Machine& m = machine();
  const uint32_t address = linear(segment, offset);
  if (address >= kVgaWindow && address < kVgaWindow + 0x10000)
    return m.vga_.memory_read(static_cast<uint16_t>(address - kVgaWindow));
  // Needs no upper bound: linear() never exceeds FFFFFh, so the index stays below 65536.
  if (address >= kRom) return m.rom_[address - kRom];
  if (address >= kBiosDataArea && address < kBiosDataArea + 0x100) return m.bios_data_byte(address);
  return 0;
}

uint16_t Processor::read16(uint16_t segment, uint16_t offset) {
  Machine& m = machine();
  // Only the low word's address counts as a look at the clock. After a read that found news, the
  // next is stale read 1 and the one after it is stale read 2, which idles.
  if (linear(segment, offset) == kTickCounter) {
    // Reading the low word again and again before a tick has come: the program waits.
    if (m.tick_moved_since_read_) {
      m.stale_tick_reads_ = 0;
    } else if (++m.stale_tick_reads_ >= Machine::kStaleTickReadsBeforeIdle) {
      m.stale_tick_reads_ = 0;
      m.idle(Machine::WaitingFor::kTickCounter);
    }
    // Cleared even if a tick came during idle(), because the value read below already includes it.
    m.tick_moved_since_read_ = false;
  }
  const uint8_t low = read8(segment, offset);
  const uint8_t high = read8(segment, static_cast<uint16_t>(offset + 1));
  return static_cast<uint16_t>(low | (high << 8));
}

void Processor::enable_interrupts() {
  Machine& m = machine();
  m.interrupts_enabled_ = true;
  // A tick held back while interrupts were off runs its handler here, before this call returns.
  m.deliver_pending_tick();
}

void Processor::set_video_mode(uint8_t mode) {
  Machine& m = machine();
  m.vga_.set_mode(mode);
  m.screen_text_.clear();
}

uint8_t Processor::read_key() {
  Machine& m = machine();
  // Marked before the wait, so that the host already finds queue_read() true in idle(), which may
  // return without a key.
  m.keyboard_.mark_queue_read();
  while (m.keyboard_.queue_empty()) m.idle(Machine::WaitingFor::kKey);
  return m.keyboard_.take().character;
}

// The same procedure gets the same address each time, and entries are not removed, so an address
// stays good. The third procedure registered has index 2 and lies at 1000:0020.
FarPtr Processor::far_address_of(InterruptHandler handler) {
  Machine& m = machine();
  auto it = std::find(m.program_code_.begin(), m.program_code_.end(), handler);
  if (it == m.program_code_.end()) it = m.program_code_.insert(m.program_code_.end(), handler);
  const auto index = static_cast<uint16_t>(it - m.program_code_.begin());
  return FarPtr{Machine::kProgramCodeSegment, static_cast<uint16_t>(index * 16)};
}

void Machine::invoke(FarPtr target) {
  if (target == kBiosIret) return;
  // Does not return: dos_exit throws ProcessEnded.
  if (target == kDosBreakHandler) dos_exit(0);  // DOS ends the program on Ctrl-Break
  if (target.segment == kProgramCodeSegment && target.offset % 16 == 0 &&
      target.offset / 16 < program_code_.size()) {
    program_code_[target.offset / 16]();
    return;
  }
  char where[16];
  std::snprintf(where, sizeof where, "%04X:%04X", target.segment, target.offset);
  throw std::runtime_error(std::string("the program jumped to ") + where + ", where no code is");
}

// A call made by the program, such as chaining to an earlier handler. Unlike interrupt(), it
// leaves interrupts as they are on entry and does not raise the depth.
void Processor::call_interrupt_handler(FarPtr target) {
  Machine& m = machine();
  const bool flags = m.interrupts_enabled_;  // PUSHF; the handler's IRET pops it again
  m.invoke(target);
  m.interrupts_enabled_ = flags;
}

void Machine::interrupt(FarPtr target) {
  const bool flags = interrupts_enabled_;
  interrupts_enabled_ = false;
  ++interrupt_depth_;
  // A destructor does this so that depth and flag are also put back when the handler ends the
  // process by an exception.
  struct Leave {
    Machine& m;
    bool flags;
    ~Leave() {
      --m.interrupt_depth_;
      m.interrupts_enabled_ = flags;
    }
  } leave{*this, flags};
  invoke(target);
}

void Machine::timer_tick() {
  tick_pending_ = true;
  deliver_pending_tick();
}

void Machine::deliver_pending_tick() {
  // One tick at a time: further ticks while one is pending are lost, as with the PIC.
  while (tick_pending_ && interrupts_enabled_) {
    // Cleared before the handler runs, so that a tick arriving during it is kept and the loop
    // delivers it next. The counter moves only on delivery: three ticks while interrupts are off
    // advance it by one.
    tick_pending_ = false;
    tick_counter_ = static_cast<uint32_t>(tick_counter_ + 1u);  // wraps at 2^32
    tick_moved_since_read_ = true;
    interrupt(vectors_[kTimerTickVector]);
  }
}

void Machine::request_close() {
  close_pending_ = true;
}

void Machine::idle(WaitingFor what) {
  // Set before the host is called, which may ask ticks_unobserved() or waits_for_key() there.
  waiting_for_ = what;
  host_.idle(*this);
  deliver_pending_tick();
  if (close_pending_) {
    // Cleared first, because the handler may itself wait and come back here, or leave by an
    // exception. The close does not look at interrupts_enabled_.
    close_pending_ = false;
    interrupt(vectors_[kCtrlBreakVector]);
  }
}

void Processor::disable_interrupts() {
  machine().interrupts_enabled_ = false;
}

bool Processor::interrupts_enabled() {
  return machine().interrupts_enabled_;
}

bool Processor::store_key(uint8_t scan, uint8_t character) {
  return machine().keyboard_.store(BiosKey{scan, character});
}

FarPtr Processor::dos_get_vector(uint8_t number) {
  return machine().vectors_[number];
}

void Processor::dos_set_vector(uint8_t number, FarPtr target) {
  // The target is not checked here; an address without code throws only when invoke() reaches it.
  machine().vectors_[number] = target;
}

DosResult Processor::dos_create(std::string_view name) {
  return machine().files_.create(name);
}

DosResult Processor::dos_write(uint16_t handle, std::span<const uint8_t> bytes) {
  return machine().files_.write(handle, bytes);
}

DosResult Processor::dos_close(uint16_t handle) {
  return machine().files_.close(handle);
}

uint8_t* Processor::dos_allocate(uint32_t bytes) {
  return machine().memory_.allocate(bytes);
}

bool Processor::dos_release(uint8_t* block) {
  return machine().memory_.release(block);
}

void Processor::dos_exit(uint8_t status) {
  // Unwinds the program's stack, running its destructors, so program code must let this exception
  // through.
  throw ProcessEnded{status};
}

Processor& Processor::active() {
  return Machine::active();
}

Machine& Processor::machine() {
  // Valid only because the object is a Machine; a Processor of another kind must not get here.
  return static_cast<Machine&>(*this);
}

}  // namespace vpc
