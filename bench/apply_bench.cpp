// The costs of apply's drawing after a key: one redraw of a full 30-character field, one
// 30-character prompt in the shadowed style, and the whole way from a key reaching the
// BIOS queue to the window's RGB picture of the redrawn field.
#include <benchmark/benchmark.h>

#include "apply/line_editor.h"
#include "apply/planar_screen.h"
#include "apply/text_shadowed.h"
#include "host/shared/picture.h"
#include "tests/support/test_support.h"

namespace {

using namespace apply;
using namespace vk;

// The editor's redraw after a key, measured while a real edit_line waits with 30
// characters in its field: the state draw_edit_field works on is the running call's.
void BM_DrawEditField30(benchmark::State& state) {
  TestPc pc;
  int typed = 0;
  pc.host.on_idle = [&](vpc::Machine& machine) {
    if (typed < 30) {
      machine.keyboard().queue_character(static_cast<uint8_t>('A' + typed % 26));
      ++typed;
      return;
    }
    for (auto _ : state) draw_edit_field(false);
    machine.keyboard().queue_character(13);
  };
  pc.run([] {
    enter_planar_mode();
    edit_line(20, 226, 30);
  });
}
BENCHMARK(BM_DrawEditField30)->Unit(benchmark::kMicrosecond);

void BM_DrawTextShadowed30(benchmark::State& state) {
  TestPc pc;
  pc.run([&] {
    enter_planar_mode();
    const CountedString prompt = CountedString::from("Where are you from? (Country):");
    for (auto _ : state) draw_text_shadowed(12, 118, 240, 1, prompt);
  });
}
BENCHMARK(BM_DrawTextShadowed30)->Unit(benchmark::kMicrosecond);

// One key into a full 30-character field (it replaces the last character): the program
// takes it from the queue, redraws the field and waits again; then the host turns the
// display into the RGB pixels a window would present. Each iteration is one pass from
// one wait for a key to the next, so the time is the work between a key's arrival and
// the picture that shows it, without the window system's own presentation.
void BM_KeyToRedrawnPicture(benchmark::State& state) {
  TestPc pc;
  int typed = 0;
  vpc::Picture picture;
  std::vector<uint32_t> rgb;
  pc.host.on_idle = [&](vpc::Machine& machine) {
    if (typed < 30) {
      machine.keyboard().queue_character('w');
      ++typed;
      return;
    }
    machine.vga().scan_out(&picture);
    host::to_xrgb8888(picture, &rgb);
    benchmark::DoNotOptimize(rgb.data());
    const bool more = state.KeepRunning();
    machine.keyboard().queue_character(more ? static_cast<uint8_t>('a' + typed++ % 26) : 13);
  };
  pc.run([] {
    enter_planar_mode();
    edit_line(20, 226, 30);
  });
}
BENCHMARK(BM_KeyToRedrawnPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
