// The script parser on long lines: its cost per byte must not grow with the line's length, so a
// script of one megabyte-long line is refused (or read) in a moment, not in minutes. The
// benchmark fits the times to O(N) and reports how well they follow it (the "BigO" and "RMS"
// rows): quadratic work shows as a large RMS and times that quadruple as N doubles.

#include <string>

#include <benchmark/benchmark.h>

#include "engine/automation/script.h"
#include "engine/core/log.h"

namespace {

namespace automation = engine::automation;

// `words` short words after a command that takes one: the parser reads them all (each needs
// its column) before it finds the first one too many at the start.
std::string LineOfWords(std::int64_t words) {
    std::string line = "frames 1";
    for (std::int64_t i = 0; i < words; ++i)
        line += " w";
    return line;
}

void BM_ParseLineOfManyWords(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const std::string line = LineOfWords(state.range(0));
    for (auto _ : state) {
        automation::ScriptError error;
        benchmark::DoNotOptimize(automation::ParseScript(line, "long.script", error));
        benchmark::DoNotOptimize(error.Format());
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(BM_ParseLineOfManyWords)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 18)
    ->Complexity(benchmark::oN);

// One word of N bytes, then a mistake after it: the column of the mistake is counted across it.
void BM_ParseLineOfOneLongWord(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const std::string line =
        "load " + std::string(static_cast<std::size_t>(state.range(0)), 'x') + " \"unterminated";
    for (auto _ : state) {
        automation::ScriptError error;
        benchmark::DoNotOptimize(automation::ParseScript(line, "long.script", error));
        benchmark::DoNotOptimize(error.Format());
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(BM_ParseLineOfOneLongWord)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 20)
    ->Complexity(benchmark::oN);

}  // namespace
