// The window's enlargement of apply's backdrop to its 4:3 area.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "apply/planar_screen.h"
#include "bench/bench_machine.h"
#include "common/program_start.h"
#include "host/shared/picture_scaler.h"
#include "pc/machine.h"

namespace {

using namespace apply;
using namespace vk;

// One present's scaling, at the window's default size, at 640x480 and in full screen at
// 1920x1080 (a 1440x1080 area), with each way of storing (RowWidener::Stores: plain, four
// and eight pixels streamed) that this processor has. The paced variant waits a tick
// (54.9 ms) between two frames, as the window does: the processor has forgotten the
// output's pages and the picture by then, which back-to-back frames never show.
void scale_backdrop(benchmark::State& state, bool paced) {
  on_machine(state, [paced](benchmark::State& s, vpc::Machine& machine) {
    begin_program();
    enter_planar_mode();
    fill_noise();
    vpc::Picture picture;
    machine.vga().scan_out(&picture);
    for (uint8_t i = 1; i < 128; ++i) picture.palette[i] = {uint8_t(i / 2), 0, 0};
    const int width = static_cast<int>(s.range(0)), height = static_cast<int>(s.range(1));
    std::vector<uint32_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
    const auto stores = static_cast<host::RowWidener::Stores>(s.range(2));
    if (!host::RowWidener::available(stores)) {
      s.SkipWithError("not on this processor");
      return;
    }
    host::PictureScaler scaler(stores);
    for (auto _ : s) {
      scaler.draw(picture, width, height, out.data(), width);
      benchmark::DoNotOptimize(out.data());
      if (paced) {
        s.PauseTiming();
        std::this_thread::sleep_for(std::chrono::microseconds(54925));
        s.ResumeTiming();
      }
    }
  });
}

void BM_ScaleBackdrop(benchmark::State& state) {
  scale_backdrop(state, false);
}
void BM_ScaleBackdropPaced(benchmark::State& state) {
  scale_backdrop(state, true);
}
BENCHMARK(BM_ScaleBackdrop)
    ->ArgNames({"w", "h", "stores"})
    ->ArgsProduct({{960}, {720}, {0, 1, 2}})
    ->ArgsProduct({{640}, {480}, {0, 1, 2}})
    ->ArgsProduct({{1440}, {1080}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleBackdropPaced)
    ->ArgNames({"w", "h", "stores"})
    ->ArgsProduct({{960}, {720}, {2}})
    ->ArgsProduct({{1440}, {1080}, {2}})
    ->Iterations(40)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
