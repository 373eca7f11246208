#include "pc/processor.h"

#include "pc/machine.h"

namespace vpc::cpu {

void out8(uint16_t port, uint8_t value) {
  Machine::active().out8(port, value);
}
void out16(uint16_t port, uint16_t value) {
  Machine::active().out16(port, value);
}
uint8_t in8(uint16_t port) {
  return Machine::active().in8(port);
}
void write8(uint16_t segment, uint16_t offset, uint8_t value) {
  Machine::active().write8(segment, offset, value);
}
uint8_t read8(uint16_t segment, uint16_t offset) {
  return Machine::active().read8(segment, offset);
}
uint16_t read16(uint16_t segment, uint16_t offset) {
  return Machine::active().read16(segment, offset);
}
void disable_interrupts() {
  Machine::active().disable_interrupts();
}
void enable_interrupts() {
  Machine::active().enable_interrupts();
}
bool interrupts_enabled() {
  return Machine::active().interrupts_enabled();
}

void bios_set_video_mode(uint8_t mode) {
  Machine::active().bios_set_video_mode(mode);
}
uint8_t bios_read_key() {
  return Machine::active().bios_read_key();
}
bool bios_store_key(uint8_t scan, uint8_t character) {
  return Machine::active().bios_store_key(scan, character);
}

FarPtr dos_get_vector(uint8_t number) {
  return Machine::active().dos_get_vector(number);
}
void dos_set_vector(uint8_t number, FarPtr target) {
  Machine::active().dos_set_vector(number, target);
}
FarPtr code_address(InterruptHandler handler) {
  return Machine::active().code_address(handler);
}
void call_interrupt_handler(FarPtr target) {
  Machine::active().call_interrupt_handler(target);
}

DosResult dos_create(std::string_view name) {
  return Machine::active().dos_create(name);
}
DosResult dos_write(uint16_t handle, std::span<const uint8_t> bytes) {
  return Machine::active().dos_write(handle, bytes);
}
DosResult dos_close(uint16_t handle) {
  return Machine::active().dos_close(handle);
}
uint8_t* dos_allocate(uint32_t bytes) {
  return Machine::active().dos_allocate(bytes);
}
bool dos_release(uint8_t* block) {
  return Machine::active().dos_release(block);
}
void dos_exit(uint8_t status) {
  Machine::active().dos_exit(status);
}

}  // namespace vpc::cpu
