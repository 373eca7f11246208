// The window's enlargement of apply's backdrop to its 4:3 area.
#include <benchmark/benchmark.h>

#include <cstdint>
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
    host::PictureScaler scaler(s.range(2) != 0 ? host::RowWidener::Stores::streaming
                                               : host::RowWidener::Stores::plain);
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
