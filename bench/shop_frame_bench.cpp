// A headless frame of the character shop and of the selection scene, in steady state: the shop
// with its carousel's centred car turning and the labels and buttons refreshed every frame; the
// shop while its row slides back and forth; the selection scene with the strip settled and the
// preview turning; and the shop drawn in a window. Each reports the heap allocations per frame it
// measured (the aim is 0).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "allocation_count.h"
#include "bench_game.h"
#include "engine/render/gl.h"
#include "engine/runtime/windowed_runner.h"
#include "game/characters/character_selection_controller.h"

namespace {

using bench::MeasureFrames;

bool Open(bench::BenchGame& game, benchmark::State& state, const char* scene) {
    if (!game.Open(state)) return false;
    if (!game->Scenes().LoadNow(scene)) {
        state.SkipWithError("the scene did not load");
        return false;
    }
    for (int i = 0; i < 120; ++i)
        game->Step();
    return true;
}

void BM_ShopFrameHeadless(benchmark::State& state) {
    bench::BenchGame game("shop");
    if (!Open(game, state, "CharacterSelectionTestStore 1")) return;
    MeasureFrames(state, [&] { game->Step(); });
}
BENCHMARK(BM_ShopFrameHeadless)->Unit(benchmark::kMicrosecond);

// Slides the row one place and back, over and over; the slides' routines are made at each press,
// so this one allocates at the presses (a few times a second of play), not in between.
void BM_ShopFrameSliding(benchmark::State& state) {
    bench::BenchGame game("shop-sliding");
    if (!Open(game, state, "CharacterSelectionTestStore 1")) return;
    auto* carousel = game->GetWorld().FindComponent<game::CharacterSelectionController>();
    int frame = 0;
    MeasureFrames(state, [&] {
        if (frame % 60 == 0) {
            if (carousel->GetSelectedObjectIndex() == 0) {
                carousel->ScrollRight();
            } else {
                carousel->ScrollLeft();
            }
        }
        ++frame;
        game->Step();
    });
}
BENCHMARK(BM_ShopFrameSliding)->Unit(benchmark::kMicrosecond);

void BM_SelectionFrameHeadless(benchmark::State& state) {
    bench::BenchGame game("selection");
    if (!Open(game, state, "SELECTION SCENE")) return;
    MeasureFrames(state, [&] { game->Step(); });
}
BENCHMARK(BM_SelectionFrameHeadless)->Unit(benchmark::kMicrosecond);

// The shop drawn in a hidden 1280x720 window, with glFinish so that the software rasteriser's
// work is counted: the stage, the three cars and the interface.
void BM_ShopFrameInAWindow(benchmark::State& state) {
    bench::BenchGame game("shop-window");
    const auto window = game.OpenInAWindow(state);
    if (!window) return;
    if (!game->Scenes().LoadNow("CharacterSelectionTestStore 1")) {
        state.SkipWithError("the shop did not load");
        return;
    }
    for (int i = 0; i < 60; ++i)
        game->Step();
    MeasureFrames(state, [&] {
        game->Step();
        glFinish();
    });
}
BENCHMARK(BM_ShopFrameInAWindow)->Unit(benchmark::kMillisecond);

}  // namespace
