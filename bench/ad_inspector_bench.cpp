// A headless frame of the banner test panel with the ad inspector installed: closed (its F4 test
// and nothing else; the aim is 0 allocations a frame), and open, with its texts refreshed four
// times a second.

#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "bench_game.h"
#include "packages/ads/ad_inspector.h"

namespace {

void BM_AdInspectorFrame(benchmark::State& state) {
    bench::BenchGame game("ad-inspector");
    if (!game.Open(state)) return;
    ads::AdInspector& inspector = ads::AdInspector::Install(game->GetWorld());
    if (!game->Scenes().LoadNow("Ad Test Banners")) {
        state.SkipWithError("the banner panel did not load");
        return;
    }
    const bool open = state.range(0) != 0;
    if (open) inspector.Open();
    for (int i = 0; i < 120; ++i)
        game->Step();
    bench::MeasureFrames(state, [&] { game->Step(); });
}
BENCHMARK(BM_AdInspectorFrame)->ArgName("open")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
