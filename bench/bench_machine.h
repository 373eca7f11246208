#pragma once
// A fresh machine for a benchmark's body, with a host that never waits.
#include <benchmark/benchmark.h>

#include "host/shared/output_sinks.h"
#include "pc/machine.h"

class NoWaits : public vpc::Host {
 public:
  void idle(vpc::Machine&) override {}
};

// Runs body(state) as the program of a fresh machine.
template <class Body>
void on_machine(benchmark::State& state, Body body) {
  NoWaits host;
  host::StringSink output;
  vpc::Machine machine(vpc::MachineConfig{}, host, output);
  machine.run([&] { body(state, machine); });
}
