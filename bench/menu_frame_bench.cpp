// A frame of the main menu, headless and in a hidden 1280x720 window: at rest on its main panels,
// and while its panels animate (the settings coming in over the main panels and going again,
// round and round), with glFinish in the window so that the software rasteriser's work is counted.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_game.h"
#include "engine/render/gl.h"
#include "engine/runtime/services_all.h"
#include "engine/runtime/windowed_runner.h"
#include "game/frontend/control_background.h"

namespace {

constexpr int kSettleFrames = 60;
constexpr int kAnimationFrames = 30;  // one way of the settings' animation, with its 0.4 s

// Opens the menu with consent given and lets its first animations end.
bool OpenMenu(engine::Engine& game, benchmark::State& state) {
    game.Prefs().SetString("Privacy", "true");
    if (!game.Scenes().LoadNow("MainMenu")) {
        state.SkipWithError("the menu did not load");
        return false;
    }
    for (int i = 0; i < kSettleFrames; ++i)
        game.Step();
    return true;
}

game::ControlBackground* Menu(engine::Engine& game) {
    return game.GetWorld().FindComponent<game::ControlBackground>();
}

// Every kAnimationFrames frames the settings come in or go out again.
void Animate(engine::Engine& game, int frame) {
    if (frame % (2 * kAnimationFrames) == 0) Menu(game)->OpenSettings();
    if (frame % (2 * kAnimationFrames) == kAnimationFrames) Menu(game)->closeSettings();
}

void BM_MenuFrameHeadless(benchmark::State& state) {
    bench::BenchGame game("menu-headless");
    if (!game.Open(state)) return;
    if (!OpenMenu(*game, state)) return;
    const bool animating = state.range(0) != 0;
    int frame = 0;
    for (auto _ : state) {
        if (animating) Animate(*game, frame++);
        game->Step();
    }
}
BENCHMARK(BM_MenuFrameHeadless)
    ->ArgName("animating")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

void BM_MenuFrameInAWindow(benchmark::State& state) {
    bench::BenchGame game("menu");
    const auto window = game.OpenInAWindow(state);
    if (!window) return;
    if (!OpenMenu(*game, state)) return;
    const bool animating = state.range(0) != 0;
    int frame = 0;
    for (auto _ : state) {
        if (animating) Animate(*game, frame++);
        game->Step();
        glFinish();
    }
}
BENCHMARK(BM_MenuFrameInAWindow)
    ->ArgName("animating")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
