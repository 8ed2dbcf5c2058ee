// A whole frame of the dry map, headless and in a hidden 1280x720 window: the level controller and
// its interface, N live creatures chasing the player's car in the horde on the navmesh,
// physics, the orbit camera, and in the window the 3D frame (with each way of drawing shadows)
// and the interface drawn, with glFinish so that the software rasteriser's work is counted. The car
// stands still (nobody is killed) and cannot die, so every measured frame carries all N creatures.

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "bench_game.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/render/gl.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shadow_mode.h"
#include "engine/render/sky.h"
#include "engine/runtime/services_all.h"
#include "engine/runtime/windowed_runner.h"
#include "engine/scene/instantiate.h"
#include "game/level/level1.h"
#include "packages/creature_ai/creature_ai.h"
#include "packages/creature_ai/player_health.h"

namespace {

// Loads the dry map with `creatures` of its creatures on rings around the car, settled; false
// with the reason given to `state`.
bool SetUpLevel(engine::Engine& game, benchmark::State& state, int creatures) {
    if (!game.Scenes().LoadNow("Level Dry")) {
        state.SkipWithError("the dry map did not load");
        return false;
    }
    game.Step();
    // The spawner stands down; the creatures come all at once, on rings around the car.
    auto* spawner = game.GetWorld().FindComponent<game::Level1>();
    if (spawner == nullptr || spawner->enemies.empty()) {
        state.SkipWithError("the dry map has no wave spawner");
        return false;
    }
    spawner->SetEnabled(false);
    for (int i = 0; i < creatures; ++i) {
        const float angle = static_cast<float>(i) * 2.39996f;
        const float radius = 14.0f + 1.5f * std::sqrt(static_cast<float>(i));
        engine::Instantiate(game.GetWorld(),
                            spawner->enemies[static_cast<std::size_t>(i) % spawner->enemies.size()],
                            {radius * std::sin(angle), 0.1f, radius * std::cos(angle)},
                            engine::Quaternion(1, 0, 0, 0));
    }
    if (auto* health = game.GetWorld().FindComponent<creature_ai::PlayerHealth>()) {
        health->currentHealth = health->maxHealth = 1e9f;
    }
    // Two seconds for the navmesh, the horde and the camera to settle.
    for (int i = 0; i < 120; ++i)
        game.Step();
    return true;
}

// CPU time of every thread of the process so far.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The creatures still alive, for the report.
int Alive(engine::Engine& game) {
    const engine::TypeInfo& creatureType = *engine::Registry::Instance().Find("CreatureAI");
    int alive = 0;
    for (std::size_t i = 0; i < game.GetWorld().CountComponents(creatureType); ++i) {
        const auto* c = static_cast<const creature_ai::CreatureAI*>(
            game.GetWorld().FindComponent(creatureType, i));
        alive += c->IsDead() ? 0 : 1;
    }
    return alive;
}

void BM_LevelFrameHeadless(benchmark::State& state) {
    bench::BenchGame game("level-headless");
    if (!game.Open(state)) return;
    if (!SetUpLevel(*game, state, static_cast<int>(state.range(0)))) return;
    for (auto _ : state)
        game->Step();
    state.counters["creatures"] = Alive(*game);
}
BENCHMARK(BM_LevelFrameHeadless)->Arg(12)->Arg(100)->Unit(benchmark::kMicrosecond);

// The second argument is the shadows' mode: 0 the map, 1 blobs, 2 none (as the pref).
void BM_LevelFrameInAWindow(benchmark::State& state) {
    bench::BenchGame game("level");
    const auto window = game.OpenInAWindow(state);
    if (!window) return;
    const auto shadows = static_cast<engine::ShadowMode>(state.range(1));
    engine::OverrideShadowMode(game->GetWorld(), shadows);
    state.SetLabel(std::string("shadows ") + std::string(engine::ToString(shadows)));
    if (!SetUpLevel(*game, state, static_cast<int>(state.range(0)))) return;
    const double cpuBefore = ProcessCpuSeconds();
    bench::MeasureFrames(state, [&] {
        game->Step();
        glFinish();
    });
    state.counters["creatures"] = Alive(*game);
    // The software rasteriser's threads' work too: a figure that a busy machine changes less
    // than the wall time.
    state.counters["allThreadsMs"] = benchmark::Counter(1e3 * (ProcessCpuSeconds() - cpuBefore) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LevelFrameInAWindow)
    ->ArgsProduct({{12, 100}, {0, 1, 2}})
    ->ArgNames({"creatures", "shadows"})
    ->Unit(benchmark::kMillisecond);

// What a frame of the dry map cannot go below: the second argument keeps only 0 nothing in 3D
// (the interface and the game's code still run), 1 the sky, 2 the grounds (the arena's and
// the outskirts'), 3 the grounds under the sky. Shadows are off and there are no creatures, so
// the figures are the fill of the big surfaces alone.
void BM_LevelFloor(benchmark::State& state) {
    bench::BenchGame game("level-floor");
    const auto window = game.OpenInAWindow(state);
    if (!window) return;
    engine::OverrideShadowMode(game->GetWorld(), engine::ShadowMode::Off);
    if (!SetUpLevel(*game, state, 0)) return;
    const auto keep = state.range(0);
    static constexpr const char* kLabels[] = {"nothing in 3D", "sky", "grounds", "grounds and sky"};
    state.SetLabel(kLabels[keep]);
    engine::World& world = game->GetWorld();
    const bool grounds = keep == 2 || keep == 3;
    const std::vector<engine::MeshRenderer*> renderers = engine::MeshRenderer::Enabled(world);
    for (engine::MeshRenderer* renderer : renderers) {
        const std::string& name = renderer->GetObject().Name();
        const bool ground = name == "Ground" || name.starts_with("Outskirts");
        if (!(grounds && ground)) renderer->SetEnabled(false);
    }
    if (keep == 0 || keep == 2) {
        if (auto* sky = world.FindComponent<engine::Sky>()) sky->SetEnabled(false);
    }
    game->Step();
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        game->Step();
        glFinish();
    }
    state.counters["allThreadsMs"] = benchmark::Counter(1e3 * (ProcessCpuSeconds() - cpuBefore) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LevelFloor)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
