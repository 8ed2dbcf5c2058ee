#pragma once
// Heap allocations counted over a benchmark's measured frames, on any thread: the program's
// operator new (allocation_count.cpp) counts while a measurement runs, and each benchmark that
// measures this way reports "allocations/frame" (the aim in steady state is 0).
//
//   bench::MeasureFrames(state, [&] { game->Step(); });

#include <atomic>

#include <benchmark/benchmark.h>

namespace bench {

extern std::atomic<long> allocations;
extern std::atomic<bool> counting;

// Runs the measured frames with the allocations counted, and reports them per frame.
template <class Frame>
void MeasureFrames(benchmark::State& state, Frame&& frame) {
    allocations = 0;
    counting = true;
    for (auto _ : state)
        frame();
    counting = false;
    state.counters["allocations/frame"] = benchmark::Counter(
        static_cast<double>(allocations.load()) / static_cast<double>(state.iterations()));
}

}  // namespace bench
