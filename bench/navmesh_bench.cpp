// The creatures' navigation: building the navmesh of a 100 x 100 m ground with 20 boxes on it and
// its walkable grid (what a level's load costs for them), one horde update for 12 to 1,000
// creatures chasing a player who drives in circles, and one for a horde piled round a parked car
// (what the update costs once the crowd has gathered: it should cost what the chase did).

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/log.h"
#include "packages/creature_ai/horde.h"
#include "packages/creature_ai/nav_geometry.h"
#include "packages/creature_ai/nav_mesh.h"
#include "packages/creature_ai/walkable_grid.h"

namespace {

using engine::Vector3;

// The ground's top at y = 0, and 20 crates and walls of different sizes standing on it,
// spread over the ground on a fixed pattern.
creature_ai::NavGeometry LevelGeometry() {
    creature_ai::NavGeometry geometry;
    geometry.AddBox(Vector3(0.0f, -0.5f, 0.0f), Vector3(50.0f, 0.5f, 50.0f));
    for (int i = 0; i < 20; ++i) {
        const float x = -40.0f + 20.0f * static_cast<float>(i % 5);
        const float z = -35.0f + 23.0f * static_cast<float>(i / 5);
        const Vector3 half(0.5f + static_cast<float>(i % 3), 1.0f,
                           0.5f + static_cast<float>(i % 4));
        geometry.AddBox(Vector3(x, half.y, z), half);
    }
    return geometry;
}

void BM_NavMeshBuild(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const creature_ai::NavGeometry geometry = LevelGeometry();
    Vector3 low, high;
    geometry.Bounds(low, high);
    for (auto _ : state) {
        creature_ai::NavMesh mesh;
        creature_ai::WalkableGrid grid;
        const bool built = mesh.Build(geometry, {}) && grid.Build(mesh, low, high);
        benchmark::DoNotOptimize(built);
        if (!built) state.SkipWithError("the navmesh did not build");
    }
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

// The level's navmesh and grid with a horde on them, for the horde's benchmarks.
struct LevelHorde {
    creature_ai::NavMesh mesh;
    creature_ai::WalkableGrid grid;
    creature_ai::Horde horde;

    bool Build() {
        const creature_ai::NavGeometry geometry = LevelGeometry();
        Vector3 low, high;
        geometry.Bounds(low, high);
        if (!mesh.Build(geometry, {}) || !grid.Build(mesh, low, high)) return false;
        horde.Init(mesh, grid, 0.4f);
        return true;
    }

    // `count` chasing creatures on a spiral of rings round `centre`, the first `inner` metres
    // out, the i-th `spacing` * sqrt(i) further.
    void AddOnRings(int count, const Vector3& centre, float inner, float spacing,
                    const creature_ai::HordeAgentDef& def) {
        for (int i = 0; i < count; ++i) {
            const float angle = static_cast<float>(i) * 2.39996f;
            const float radius = inner + spacing * std::sqrt(static_cast<float>(i));
            horde.Chase(horde.Add(
                centre + Vector3(radius * std::cos(angle), 0.0f, radius * std::sin(angle)), def));
        }
    }
};

void BM_HordeUpdate(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const int agents = static_cast<int>(state.range(0));
    LevelHorde level;
    if (!level.Build()) {
        state.SkipWithError("the navmesh did not build");
        return;
    }
    creature_ai::Horde& horde = level.horde;
    // The creatures start on rings 30 m out and more, and chase as CreatureAI does.
    level.AddOnRings(agents, Vector3(0.0f), 30.0f, 0.5f, {.maxSpeed = 3.5f});
    constexpr float kDt = 1.0f / 60.0f;
    float time = 0.0f;
    auto frame = [&] {
        time += kDt;
        horde.SetGoal(Vector3(10.0f * std::cos(0.3f * time), 0.0f, 10.0f * std::sin(0.3f * time)));
        horde.Update(kDt);
    };
    for (int i = 0; i < 120; ++i)
        frame();  // past the first field
    for (auto _ : state)
        frame();
    state.counters["agents"] = static_cast<double>(horde.ActiveCount());
}
BENCHMARK(BM_HordeUpdate)->Arg(12)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_HordePile(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const int agents = static_cast<int>(state.range(0));
    LevelHorde level;
    if (!level.Build()) {
        state.SkipWithError("the navmesh did not build");
        return;
    }
    creature_ai::Horde& horde = level.horde;
    // On rings 14 m out and more round a car-sized body that stands (closer together than
    // hs_bench_runs places them, so that a thousand fit on the ground); half a minute of chase
    // piles them against it before the measure begins.
    const Vector3 car(2.0f, 0.0f, 2.0f);
    level.AddOnRings(agents, car, 14.0f, 1.0f, {.maxSpeed = 3.5f, .clearance = 0.7f});
    horde.SetGoal(car);
    constexpr float kDt = 1.0f / 60.0f;
    auto frame = [&] {
        horde.SetGoalBody(car, Vector3(0.0f, 0.0f, 1.0f), 1.0f, 2.1f);
        horde.Update(kDt);
    };
    for (int i = 0; i < 1800; ++i)
        frame();
    for (auto _ : state)
        frame();
    state.counters["agents"] = static_cast<double>(horde.ActiveCount());
}
BENCHMARK(BM_HordePile)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
