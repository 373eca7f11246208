// The costs of apply's backdrop: drawing it, one tick of the palette cycling and turning
// the 320x400 picture into RGB.
#include <benchmark/benchmark.h>

#include "apply/palette_cycle.h"
#include "apply/planar_screen.h"
#include "bench/bench_machine.h"
#include "common/program_start.h"
#include "host/shared/output_sinks.h"
#include "host/shared/picture.h"
#include "pc/machine.h"

namespace {

using namespace apply;
using namespace vk;

void BM_FillNoise(benchmark::State& state) {
  on_machine(state, [](benchmark::State& s, vpc::Machine&) {
    begin_program();
    enter_planar_mode();
    // Each pass plots 320 x 400 = 128000 pixels, with a map mask write before every one, and takes
    // 640 further random numbers, so the column steps vary between passes.
    for (auto _ : s) fill_noise();
  });
}
BENCHMARK(BM_FillNoise)->Unit(benchmark::kMicrosecond);

void BM_PaletteCycleTick(benchmark::State& state) {
  on_machine(state, [](benchmark::State& s, vpc::Machine& machine) {
    reset_palette_cycling();
    enter_planar_mode();
    install_palette_cycling();
    // Ticks are raised back to back; the time includes the handler that palette_cycle_tick chains
    // to, and the phase carries over between passes.
    for (auto _ : s) machine.timer_tick();
  });
}
BENCHMARK(BM_PaletteCycleTick)->Unit(benchmark::kMicrosecond);

void BM_PlanarPictureToRgb(benchmark::State& state) {
  on_machine(state, [](benchmark::State& s, vpc::Machine& machine) {
    begin_program();
    enter_planar_mode();
    fill_noise();
    // Both buffers live outside the loop so that later passes can reuse their storage.
    vpc::Picture picture;
    std::vector<uint32_t> rgb;
    for (auto _ : s) {
      // Scanning out is inside the loop, so its cost is counted along with the RGB conversion.
      machine.vga().scan_out(&picture);
      host::to_xrgb8888(picture, &rgb);
      benchmark::DoNotOptimize(rgb.data());
    }
  });
}
BENCHMARK(BM_PlanarPictureToRgb)->Unit(benchmark::kMicrosecond);

}  // namespace
