#pragma once
// The PC as program code reaches it: I/O ports, memory by segment and offset, the
// interrupt flag, the BIOS and DOS. Each call is one instruction or one BIOS or DOS
// function of a real-mode program, on the processor's side of the virtual PC that runs
// the program (pc/processor.h).
//
// Waiting happens where it would on a PC, and nowhere else: read_key() waits for a key,
// and a loop that re-reads the tick counter or port 60h is a waiting program, during
// which the machine lets its host pass time.
#include <cstdint>
#include <span>
#include <string_view>

#include "pc/addresses.h"
#include "pc/processor.h"

namespace vk {

using namespace vpc::addresses;
using FarPtr = vpc::FarPtr;
using InterruptHandler = vpc::InterruptHandler;
using DosResult = vpc::DosResult;

// ---- processor ----
inline void out8(uint16_t port, uint8_t value) {
  vpc::Processor::active().out8(port, value);
}
// OUT DX, AX: the low byte to `port`, the high byte to `port + 1`, as one instruction.
inline void out16(uint16_t port, uint16_t value) {
  vpc::Processor::active().out16(port, value);
}
// REP OUTSB: the bytes to `port`, one after the other, as one instruction.
inline void out_bytes8(uint16_t port, std::span<const uint8_t> bytes) {
  vpc::Processor::active().out_bytes8(port, bytes);
}
inline uint8_t in8(uint16_t port) {
  return vpc::Processor::active().in8(port);
}
inline void write8(uint16_t segment, uint16_t offset, uint8_t value) {
  vpc::Processor::active().write8(segment, offset, value);
}
// MOV [seg:off], EAX: four bytes, lowest first, as one instruction.
inline void write32(uint16_t segment, uint16_t offset, uint32_t value) {
  vpc::Processor& processor = vpc::Processor::active();
  for (uint16_t i = 0; i < 4; ++i)
    processor.write8(segment, static_cast<uint16_t>(offset + i),
                     static_cast<uint8_t>(value >> (8 * i)));
}
inline uint8_t read8(uint16_t segment, uint16_t offset) {
  return vpc::Processor::active().read8(segment, offset);
}
inline uint16_t read16(uint16_t segment, uint16_t offset) {
  return vpc::Processor::active().read16(segment, offset);
}
// PUSHF + CLI: keeps the timer tick out until restore_interrupts(); returns the old flag.
inline bool disable_interrupts() {
  vpc::Processor& processor = vpc::Processor::active();
  const bool was_enabled = processor.interrupts_enabled();
  processor.disable_interrupts();
  return was_enabled;
}
// POPF: puts back the flag that disable_interrupts() returned; a tick held out meanwhile
// is taken now.
inline void restore_interrupts(bool was_enabled) {
  if (was_enabled) vpc::Processor::active().enable_interrupts();
}
// The far address at which a procedure of the program can be installed as a handler.
inline FarPtr far_address_of(InterruptHandler handler) {
  return vpc::Processor::active().far_address_of(handler);
}
// PUSHF + CALL FAR: runs an interrupt handler the way an interrupt would.
inline void call_interrupt_handler(FarPtr target) {
  vpc::Processor::active().call_interrupt_handler(target);
}

// ---- BIOS ----
// INT 10h function 00h: 13h is 320x200 in 256 colours, 03h 80x25 colour text. The screen
// is cleared and the mode's default palette loaded.
inline void set_video_mode(uint8_t mode) {
  vpc::Processor::active().set_video_mode(mode);
}
// INT 16h function 00h: waits for a key and returns its character code (0 for keys such
// as the arrows); the scan code is dropped.
inline uint8_t read_key() {
  return vpc::Processor::active().read_key();
}
// INT 16h function 05h: puts a key into the BIOS queue as if it had been typed; false when
// the queue is full.
inline bool store_key(uint8_t scan, uint8_t character) {
  return vpc::Processor::active().store_key(scan, character);
}

// ---- DOS ----
inline FarPtr dos_get_vector(uint8_t number) {  // function 35h
  return vpc::Processor::active().dos_get_vector(number);
}
inline void dos_set_vector(uint8_t number, FarPtr target) {  // function 25h
  vpc::Processor::active().dos_set_vector(number, target);
}
inline DosResult dos_create(std::string_view name) {  // function 3Ch
  return vpc::Processor::active().dos_create(name);
}
inline DosResult dos_write(uint16_t handle, std::span<const uint8_t> bytes) {  // 40h
  return vpc::Processor::active().dos_write(handle, bytes);
}
inline DosResult dos_close(uint16_t handle) {  // function 3Eh
  return vpc::Processor::active().dos_close(handle);
}
// Function 48h: a block of memory, or nullptr when there is not enough.
inline uint8_t* dos_allocate(uint32_t bytes) {
  return vpc::Processor::active().dos_allocate(bytes);
}
inline void dos_release(uint8_t* block) {
  vpc::Processor::active().dos_release(block);
}  // 49h
// Function 4Ch: the process ends here with this exit status.
[[noreturn]] inline void dos_exit(uint8_t status) {
  vpc::Processor::active().dos_exit(status);
}

inline constexpr uint16_t kStandardOutput = 1;

}  // namespace vk
