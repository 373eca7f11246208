/*
 * Every member except the static active() casts its own object down to Machine, with no check at
 * run time. The cast is valid because the protected constructor and destructor keep a Processor
 * from being created on its own, and Machine is the class derived from it. Deriving another class
 * from Processor would make these casts undefined behaviour. The full definition of Machine has to
 * be included here, since the compiler must see the inheritance to convert between the two.
 */
#include "pc/processor.h"

#include "pc/machine.h"

namespace vpc {

// Each call is the machine's own: Machine is the Processor, and these pass the call on
// to it.
Processor& Processor::active() {
  // The Machine reference converts to its public base, so the caller gets the same object under
  // the narrower type, without the host's side.
  return Machine::active();
}

void Processor::out8(uint16_t port, uint8_t value) {
  static_cast<Machine&>(*this).out8(port, value);
}
void Processor::out16(uint16_t port, uint16_t value) {
  static_cast<Machine&>(*this).out16(port, value);
}
uint8_t Processor::in8(uint16_t port) {
  return static_cast<Machine&>(*this).in8(port);
}
void Processor::write8(uint16_t segment, uint16_t offset, uint8_t value) {
  static_cast<Machine&>(*this).write8(segment, offset, value);
}
uint8_t Processor::read8(uint16_t segment, uint16_t offset) {
  return static_cast<Machine&>(*this).read8(segment, offset);
}
uint16_t Processor::read16(uint16_t segment, uint16_t offset) {
  return static_cast<Machine&>(*this).read16(segment, offset);
}
void Processor::disable_interrupts() {
  static_cast<Machine&>(*this).disable_interrupts();
}
void Processor::enable_interrupts() {
  static_cast<Machine&>(*this).enable_interrupts();
}
bool Processor::interrupts_enabled() {
  return static_cast<Machine&>(*this).interrupts_enabled();
}

void Processor::bios_set_video_mode(uint8_t mode) {
  static_cast<Machine&>(*this).bios_set_video_mode(mode);
}
uint8_t Processor::bios_read_key() {
  return static_cast<Machine&>(*this).bios_read_key();
}
bool Processor::bios_store_key(uint8_t scan, uint8_t character) {
  return static_cast<Machine&>(*this).bios_store_key(scan, character);
}

FarPtr Processor::dos_get_vector(uint8_t number) {
  return static_cast<Machine&>(*this).dos_get_vector(number);
}
void Processor::dos_set_vector(uint8_t number, FarPtr target) {
  static_cast<Machine&>(*this).dos_set_vector(number, target);
}
FarPtr Processor::code_address(InterruptHandler handler) {
  return static_cast<Machine&>(*this).code_address(handler);
}
void Processor::call_interrupt_handler(FarPtr target) {
  static_cast<Machine&>(*this).call_interrupt_handler(target);
}

DosResult Processor::dos_create(std::string_view name) {
  return static_cast<Machine&>(*this).dos_create(name);
}
DosResult Processor::dos_write(uint16_t handle, std::span<const uint8_t> bytes) {
  return static_cast<Machine&>(*this).dos_write(handle, bytes);
}
DosResult Processor::dos_close(uint16_t handle) {
  return static_cast<Machine&>(*this).dos_close(handle);
}
uint8_t* Processor::dos_allocate(uint32_t bytes) {
  return static_cast<Machine&>(*this).dos_allocate(bytes);
}
bool Processor::dos_release(uint8_t* block) {
  return static_cast<Machine&>(*this).dos_release(block);
}
// Declared [[noreturn]] in the header, so callers may leave out code after it, and returning from
// here would be undefined behaviour.
void Processor::dos_exit(uint8_t status) {
  static_cast<Machine&>(*this).dos_exit(status);
}

}  // namespace vpc
