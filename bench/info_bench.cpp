// What info draws against the tick of 54.9 ms that a frame may take: composing each page,
// one frame of the page-turn, and turning the picture into RGB for the window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/logo.h"
#include "common/pc.h"
#include "common/program_start.h"
#include "host/shared/output_sinks.h"
#include "host/shared/picture.h"
#include "info/page_buffers.h"
#include "info/page_turn.h"
#include "info/pages.h"
#include "pc/machine.h"

namespace {

using namespace info;
using namespace vk;

// Nothing measured here waits.
class NoWaitHost : public vpc::Host {
 public:
  void idle(vpc::Machine&) override {}
};

// Runs `body` as a program in mode 13h with the viewer's blocks and logo in place.
void on_machine(const std::function<void(vpc::Machine&)>& body) {
  NoWaitHost host;
  host::StringSink output;
  vpc::Machine machine(vpc::MachineConfig{}, host, output);
  machine.run([&] {
    begin_program();
    set_video_mode(0x13);
    obtain_page_buffers();
    std::copy_n(logo_image(), kLogoWidth * kLogoHeight, logo_copy);
    body(machine);
  });
}

void BM_RenderPage(benchmark::State& state) {
  const auto page = static_cast<uint8_t>(state.range(0));
  on_machine([&](vpc::Machine&) {
    for (auto _ : state) {
      render_page(page, page_from);
      benchmark::DoNotOptimize(page_from[0]);
    }
  });
}
BENCHMARK(BM_RenderPage)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond);

// One frame of a turn: the ramp, the page warped (L(16) fills the screen, L(8) and R(8)
// are half-turned, R(1) almost flat), presented with the logo.
void BM_TurnFrame(benchmark::State& state) {
  const auto n = static_cast<int16_t>(state.range(1));
  const Trapezoid shape = state.range(0) == 0 ? hinged_left(n) : hinged_right(n);
  on_machine([&](vpc::Machine&) {
    render_page(1, page_from);
    for (auto _ : state) compose_frame(page_from, shape);
  });
}
BENCHMARK(BM_TurnFrame)
    ->ArgNames({"right", "n"})
    ->Args({0, 16})
    ->Args({0, 8})
    ->Args({1, 8})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// The window's work per refresh: the 320 x 200 picture of the VGA as 0x00RRGGBB.
void BM_PictureToRgb(benchmark::State& state) {
  on_machine([&](vpc::Machine& machine) {
    render_page(1, page_from);
    present_work();
    vpc::Picture picture;
    machine.vga().scan_out(&picture);
    std::vector<uint32_t> pixels;
    for (auto _ : state) {
      host::to_xrgb8888(picture, &pixels);
      benchmark::DoNotOptimize(pixels.data());
    }
  });
}
BENCHMARK(BM_PictureToRgb)->Unit(benchmark::kMicrosecond);

}  // namespace
