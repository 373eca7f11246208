#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/headless/headless_runner.h"
#include "host/shared/output_sinks.h"
#include "pc/machine.h"

// A virtual PC for unit tests: runs a procedure as its program. A wait of the program
// calls on_idle, which by default fails the test's run, since most unit tests never wait.
class TestHost : public vpc::Host {
 public:
  std::function<void(vpc::Machine&)> on_idle;
  void idle(vpc::Machine& machine) override {
    if (!on_idle) throw std::logic_error("the program waited, and nothing was scripted");
    on_idle(machine);
  }
};

struct TestPc {
  explicit TestPc(vpc::MachineConfig config = {})
      : machine(std::make_unique<vpc::Machine>(config, host, output)) {}
  int run(const std::function<void()>& program) { return machine->run(program); }
  vpc::Picture picture() const {
    vpc::Picture p;
    machine->vga().scan_out(&p);
    return p;
  }

  TestHost host;
  host::StringSink output;
  std::unique_ptr<vpc::Machine> machine;
};

// The events a bare PC's host hands the program, one at each of its waits: a character
// code goes into the BIOS queue, kClose presses the window's close button. Events below
// kClose are the test's own (a mark on the screen, a look at it): they go to on_other
// and the next event follows at the same wait. A wait past the last event stops the run
// with kRanOut.
class KeyFeed {
 public:
  static constexpr int kClose = -1;
  static constexpr int kRanOut = 99;

  explicit KeyFeed(std::vector<int> events) : events_(std::move(events)) {}
  // Makes `host` take its events from this feed, which must outlive the run.
  void attach(TestHost& host) {
    host.on_idle = [this](vpc::Machine& machine) { wait(machine); };
  }
  bool all_taken() const { return next_ == events_.size(); }

  // At each wait, before its event: a tick, a picture kept.
  std::function<void(vpc::Machine&)> on_wait;
  std::function<void(int event, vpc::Machine&)> on_other;

 private:
  void wait(vpc::Machine& machine);

  std::vector<int> events_;
  size_t next_ = 0;
};

// A program run through the headless runner in this process, its shots kept in memory.
struct HeadlessRun {
  host::headless::HeadlessResult result;
  std::string output;
  std::map<std::string, vpc::Picture> shots;
  std::vector<std::string> messages;
};

HeadlessRun run_script(const std::function<void()>& program, const std::string& script,
                       host::headless::HeadlessOptions options = {});

// Options of a headless run whose program has `directory` as its current directory.
inline host::headless::HeadlessOptions headless_in(const std::filesystem::path& directory) {
  host::headless::HeadlessOptions options;
  options.directory = directory;
  return options;
}

// A fresh empty directory under the system's temporary directory, removed at scope end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// The programs' random generator as its rule defines it, for the models tests compare
// with: advances `seed` and returns the draw.
inline uint16_t model_random_below(uint32_t& seed, uint16_t n) {
  seed = seed * 134775813u + 1u;
  return static_cast<uint16_t>((static_cast<uint64_t>(seed) * n) >> 32);
}

// apply's noise backdrop by its rule, drawing from `seed`: 320 x 400, pixel (x, y) at
// y * 320 + x.
std::vector<uint8_t> model_noise(uint32_t& seed);

// Where rows [top, bottom) of `picture` first differ from `expected`, pixels of the same
// width in the same order: "(x, y): actual A, expected E". Empty where they agree.
std::string first_difference(const vpc::Picture& picture, const std::vector<uint8_t>& expected,
                             int top, int bottom);

// Empties the BIOS keyboard queue: its entries, oldest first, as (scan code, character).
inline std::vector<std::pair<int, int>> drain_queue(vpc::Keyboard& keyboard) {
  std::vector<std::pair<int, int>> entries;
  while (!keyboard.queue_empty()) {
    const vpc::BiosKey key = keyboard.take();
    entries.emplace_back(key.scan, key.character);
  }
  return entries;
}

// The pixel (x, y) of a picture.
inline uint8_t pixel(const vpc::Picture& p, int x, int y) {
  return p.indices[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)];
}
