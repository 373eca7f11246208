#include "pc/machine.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "assets/assets.h"

namespace vpc {

namespace {

Machine* g_active = nullptr;

constexpr uint32_t linear(uint16_t segment, uint16_t offset) {
  return ((static_cast<uint32_t>(segment) << 4) + offset) & 0xFFFFF;
}

constexpr uint32_t kVgaWindow = linear(kDisplaySegment, 0);
constexpr uint32_t kBiosDataArea = linear(kBiosDataSegment, 0);
constexpr uint32_t kTickCounter = linear(kBiosDataSegment, kTickCounterOffset);
constexpr uint32_t kRom = linear(kRomSegment, 0);

}  // namespace

Machine::Machine(const MachineConfig& config, Host& host, OutputSink& standard_output)
    : host_(host),
      config_(config),
      files_(config.current_directory, standard_output),
      memory_(config.free_memory) {
  std::copy(assets::rom_font_8x8, assets::rom_font_8x8 + sizeof(assets::rom_font_8x8),
            rom_.begin() + kRomFontOffset);
  rom_[kBiosIret.offset] = 0xCF;  // IRET
  vectors_.fill(kBiosIret);
  vectors_[kCtrlBreakVector] = kDosBreakHandler;
}

Machine& Machine::active() {
  if (g_active == nullptr) throw std::logic_error("no virtual PC is running a program");
  return *g_active;
}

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

void Machine::out8(uint16_t port, uint8_t value) {
  vga_.out8(port, value);
  if (config_.tick_after_each_port_write && interrupt_depth_ == 0) timer_tick();
}

void Machine::out16(uint16_t port, uint16_t value) {
  // OUT DX, AX: one instruction, so no interrupt comes between the two bytes.
  vga_.out8(port, static_cast<uint8_t>(value & 0xFF));
  vga_.out8(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
  if (config_.tick_after_each_port_write && interrupt_depth_ == 0) timer_tick();
}

uint8_t Machine::in8(uint16_t port) {
  if (port == kKeyboardDataPort) {
    if (keyboard_.bytes_sent() == keyboard_bytes_at_last_read_) {
      if (++stale_keyboard_reads_ >= kStaleKeyboardReadsBeforeIdle) {
        stale_keyboard_reads_ = 0;
        idle(WaitingFor::kKey);
      }
    } else {
      stale_keyboard_reads_ = 0;
    }
    keyboard_bytes_at_last_read_ = keyboard_.bytes_sent();
    return keyboard_.data_port();
  }
  uint8_t value = 0xFF;  // an undecoded port reads as all ones
  vga_.in8(port, &value);
  return value;
}

void Machine::write8(uint16_t segment, uint16_t offset, uint8_t value) {
  const uint32_t address = linear(segment, offset);
  if (address >= kVgaWindow && address < kVgaWindow + 0x10000)
    vga_.memory_write(static_cast<uint16_t>(address - kVgaWindow), value);
  // The BIOS data area and the ROM are read-only to the programs here.
}

uint8_t Machine::bios_data_byte(uint32_t address) const {
  if (address >= kTickCounter && address < kTickCounter + 4)
    return static_cast<uint8_t>(tick_counter_ >> (8 * (address - kTickCounter)));
  return 0;
}

uint8_t Machine::read8(uint16_t segment, uint16_t offset) {
  const uint32_t address = linear(segment, offset);
  if (address >= kVgaWindow && address < kVgaWindow + 0x10000)
    return vga_.memory_read(static_cast<uint16_t>(address - kVgaWindow));
  if (address >= kRom) return rom_[address - kRom];
  if (address >= kBiosDataArea && address < kBiosDataArea + 0x100) return bios_data_byte(address);
  return 0;
}

uint16_t Machine::read16(uint16_t segment, uint16_t offset) {
  if (linear(segment, offset) == kTickCounter) {
    // Reading the low word again and again before a tick has come: the program waits.
    if (tick_moved_since_read_) {
      stale_tick_reads_ = 0;
    } else if (++stale_tick_reads_ >= kStaleTickReadsBeforeIdle) {
      stale_tick_reads_ = 0;
      idle(WaitingFor::kTickCounter);
    }
    tick_moved_since_read_ = false;
  }
  const uint8_t low = read8(segment, offset);
  const uint8_t high = read8(segment, static_cast<uint16_t>(offset + 1));
  return static_cast<uint16_t>(low | (high << 8));
}

void Machine::enable_interrupts() {
  interrupts_enabled_ = true;
  deliver_pending_tick();
}

void Machine::bios_set_video_mode(uint8_t mode) {
  vga_.set_mode(mode);
}

uint8_t Machine::bios_read_key() {
  while (keyboard_.queue_empty()) idle(WaitingFor::kKey);
  return keyboard_.take().character;
}

FarPtr Machine::code_address(InterruptHandler handler) {
  auto it = std::find(program_code_.begin(), program_code_.end(), handler);
  if (it == program_code_.end()) it = program_code_.insert(program_code_.end(), handler);
  const auto index = static_cast<uint16_t>(it - program_code_.begin());
  return FarPtr{kProgramCodeSegment, static_cast<uint16_t>(index * 16)};
}

void Machine::invoke(FarPtr target) {
  if (target == kBiosIret) return;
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

void Machine::call_interrupt_handler(FarPtr target) {
  const bool flags = interrupts_enabled_;  // PUSHF; the handler's IRET pops it again
  invoke(target);
  interrupts_enabled_ = flags;
}

void Machine::interrupt(FarPtr target) {
  const bool flags = interrupts_enabled_;
  interrupts_enabled_ = false;
  ++interrupt_depth_;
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
  waiting_for_ = what;
  host_.idle(*this);
  deliver_pending_tick();
  if (close_pending_) {
    close_pending_ = false;
    interrupt(vectors_[kCtrlBreakVector]);
  }
}

void Machine::dos_exit(uint8_t status) {
  throw ProcessEnded{status};
}

}  // namespace vpc
