#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/addresses.h"
#include "pc/vga_crtc.h"
#include "pc/vga_dac.h"
#include "pc/vga_graphics.h"
#include "pc/vga_memory.h"
#include "pc/vga_sequencer.h"

namespace vpc {

// What the display shows at one refresh: palette indices, row-major, and the DAC.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;
  std::array<Rgb6, 256> palette{};
  friend bool operator==(const Picture&, const Picture&) = default;
};

// The VGA as the processor reaches it: its I/O ports, the A000h memory window and the
// BIOS mode set. The registers are the truth; the picture is derived from them by
// scan_out() whenever a host asks.
class Vga {
 public:
  // Returns false for a port the VGA does not decode.
  bool out8(uint16_t port, uint8_t value);
  bool in8(uint16_t port, uint8_t* value) const;

  void memory_write(uint16_t offset, uint8_t value) {
    if (!misc_.memory_enabled()) return;
    memory_.cpu_write(sequencer_, offset, value);
    ++changes_;
    ++index_changes_;
  }
  uint8_t memory_read(uint16_t offset) const {
    return memory_.cpu_read(sequencer_, graphics_.read_map(), offset);
  }

  // INT 10h function 00h for modes 03h and 13h: registers, cleared memory, default palette.
  // Returns false for a mode the BIOS here does not offer.
  bool set_mode(uint8_t mode);

  // The picture the monitor shows now, derived from the registers and memory.
  void scan_out(Picture* picture) const;

  // Grows on every write that can change the picture; hosts compare it to skip work.
  uint64_t changes() const { return changes_; }
  // Grows on every write that can change which palette entry a pixel shows: all but the
  // DAC's. While it stands still, a new picture is the old one with the DAC's palette.
  uint64_t index_changes() const { return index_changes_; }

  const VgaDac& dac() const { return dac_; }
  const VgaSequencer& sequencer() const { return sequencer_; }
  const VgaCrtc& crtc() const { return crtc_; }
  const VgaMemory& memory() const { return memory_; }

 private:
  uint16_t crtc_index_port() const {
    return misc_.colour_addressing() ? kCrtcIndexColour : kCrtcIndexMono;
  }
  // The register write itself; false for a port the VGA does not decode.
  bool write_port(uint16_t port, uint8_t value);
  void load_default_palette();

  VgaDac dac_;
  VgaSequencer sequencer_;
  VgaCrtc crtc_;
  VgaGraphics graphics_;
  VgaMiscOutput misc_;
  VgaMemory memory_;
  uint64_t changes_ = 0;
  uint64_t index_changes_ = 0;
};

}  // namespace vpc
