// The costs of apply's backdrop: drawing it, one tick of the palette cycling, turning the
// 320x400 picture into RGB, and enlarging it to the window's 4:3 area.
#include <benchmark/benchmark.h>

#include "apply/palette_cycle.h"
#include "apply/planar_screen.h"
#include "common/program_start.h"
#include "host/shared/output_sinks.h"
#include "host/shared/picture.h"
#include "host/shared/picture_scaler.h"
#include "pc/machine.h"

namespace {

using namespace apply;
using namespace vk;

class NoWaits : public vpc::Host {
 public:
  void idle(vpc::Machine&) override {}
};

// Runs body(state) as the program of a fresh machine.
template <class Body>
void on_machine(benchmark::State& state, Body body) {
  NoWaits host;
  StringSink output;
  vpc::Machine machine(vpc::MachineConfig{}, host, output);
  machine.run([&] { body(state, machine); });
}

void BM_FillNoise(benchmark::State& state) {
  on_machine(state, [](benchmark::State& s, vpc::Machine&) {
    begin_program();
    enter_planar_mode();
    for (auto _ : s) fill_noise();
  });
}
BENCHMARK(BM_FillNoise)->Unit(benchmark::kMicrosecond);

void BM_PaletteCycleTick(benchmark::State& state) {
  on_machine(state, [](benchmark::State& s, vpc::Machine& machine) {
    reset_palette_cycling();
    enter_planar_mode();
    install_palette_cycling();
    for (auto _ : s) machine.timer_tick();
  });
}
BENCHMARK(BM_PaletteCycleTick)->Unit(benchmark::kMicrosecond);

void BM_PlanarPictureToRgb(benchmark::State& state) {
  on_machine(state, [](benchmark::State& s, vpc::Machine& machine) {
    begin_program();
    enter_planar_mode();
    fill_noise();
    vpc::Picture picture;
    std::vector<uint32_t> rgb;
    for (auto _ : s) {
      machine.vga().scan_out(&picture);
      to_xrgb8888(picture, &rgb);
      benchmark::DoNotOptimize(rgb.data());
    }
  });
}
BENCHMARK(BM_PlanarPictureToRgb)->Unit(benchmark::kMicrosecond);

// One present's scaling, at the window's default size, at 640x480 and in full screen at
// 1920x1080 (a 1440x1080 area), with plain stores and with streaming ones.
void BM_ScaleBackdrop(benchmark::State& state) {
  on_machine(state, [](benchmark::State& s, vpc::Machine& machine) {
    begin_program();
    enter_planar_mode();
    fill_noise();
    vpc::Picture picture;
    machine.vga().scan_out(&picture);
    for (uint8_t i = 1; i < 128; ++i) picture.palette[i] = {uint8_t(i / 2), 0, 0};
    const int width = static_cast<int>(s.range(0)), height = static_cast<int>(s.range(1));
    std::vector<uint32_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
    PictureScaler scaler(s.range(2) != 0 ? RowWidener::Stores::streaming
                                         : RowWidener::Stores::plain);
    for (auto _ : s) {
      scaler.draw(picture, width, height, out.data(), width);
      benchmark::DoNotOptimize(out.data());
    }
  });
}
BENCHMARK(BM_ScaleBackdrop)
    ->ArgNames({"w", "h", "streaming"})
    ->ArgsProduct({{960}, {720}, {0, 1}})
    ->ArgsProduct({{640}, {480}, {0, 1}})
    ->ArgsProduct({{1440}, {1080}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
