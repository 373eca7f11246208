#pragma once
// The processor's side of the virtual PC: all that a running program can do to the
// machine. Each call is one instruction, or one BIOS or DOS function, of a real-mode
// program, carried out on the machine that is running (Processor::active()); calling one
// with no machine running is a programming error.
//
// Some calls wait, as they would on a PC: read_key() with an empty queue, and the
// reads of the BIOS tick counter and of port 60h once they bring no news. While a program
// waits the machine's host lets time pass; a tick's handler or the host's close can end
// the process there, and the end unwinds through the waiting call.
//
// The host's side (the keyboard's keys, the timer's ticks, the close) is pc/machine.h,
// which program code never includes.
#include <cstdint>
#include <span>
#include <string_view>

#include "pc/dos_result.h"
#include "pc/far_ptr.h"

namespace vpc {

class Machine;

// The running machine as its processor sees it. Machine is one, and these calls work on
// its state (pc/machine.cpp); program code holds it only through active(), which gives
// the machine that is running a program (Machine::run).
class Processor {
 public:
  static Processor& active();

  void out8(uint16_t port, uint8_t value);
  void out16(uint16_t port, uint16_t value);  // low byte to port, high byte to port + 1
  uint8_t in8(uint16_t port);
  void out_bytes8(uint16_t port, std::span<const uint8_t> bytes);  // REP OUTSB
  void write8(uint16_t segment, uint16_t offset, uint8_t value);
  uint8_t read8(uint16_t segment, uint16_t offset);
  uint16_t read16(uint16_t segment, uint16_t offset);
  void disable_interrupts();  // CLI
  void enable_interrupts();   // STI: a tick held out meanwhile is taken now
  bool interrupts_enabled();

  void set_video_mode(uint8_t mode);                // INT 10h, AH = 00h
  uint8_t read_key();                               // INT 16h, AH = 00h: the character code
  bool store_key(uint8_t scan, uint8_t character);  // INT 16h, AH = 05h

  FarPtr dos_get_vector(uint8_t number);               // INT 21h, AH = 35h
  void dos_set_vector(uint8_t number, FarPtr target);  // INT 21h, AH = 25h
  // The far address at which a procedure of the program can be installed as a handler.
  FarPtr far_address_of(InterruptHandler handler);
  // PUSHF and CALL FAR to an interrupt handler, as a handler chains to its predecessor.
  void call_interrupt_handler(FarPtr target);

  DosResult dos_create(std::string_view name);                           // 3Ch
  DosResult dos_write(uint16_t handle, std::span<const uint8_t> bytes);  // 40h
  DosResult dos_close(uint16_t handle);                                  // 3Eh
  uint8_t* dos_allocate(uint32_t bytes);                                 // 48h
  bool dos_release(uint8_t* block);                                      // 49h
  [[noreturn]] void dos_exit(uint8_t status);                            // 4Ch

 protected:
  Processor() = default;
  ~Processor() = default;

 private:
  Machine& machine();  // the machine this is
};

}  // namespace vpc
