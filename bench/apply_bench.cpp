// The costs of apply's drawing after a key: one redraw of a full 30-character field, and
// one 30-character prompt in the shadowed style.
#include <benchmark/benchmark.h>

#include "apply/line_editor.h"
#include "apply/planar_screen.h"
#include "apply/text_shadowed.h"
#include "tests/test_support.h"

namespace {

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

}  // namespace
