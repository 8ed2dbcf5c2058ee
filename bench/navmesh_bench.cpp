// The creatures' navigation: building the navmesh of a 100 x 100 m ground with 20 boxes on it
// (what a level costs when its first creature wakes), and one crowd update for 12 and for 100
// creatures chasing a player who drives in circles.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "packages/creature_ai/crowd.h"
#include "packages/creature_ai/nav_geometry.h"
#include "packages/creature_ai/nav_mesh.h"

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
    for (auto _ : state) {
        creature_ai::NavMesh mesh;
        const bool built = mesh.Build(geometry, {});
        benchmark::DoNotOptimize(built);
        if (!built) state.SkipWithError("the navmesh did not build");
    }
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

void BM_CrowdUpdate(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const int agents = static_cast<int>(state.range(0));
    creature_ai::NavMesh mesh;
    if (!mesh.Build(LevelGeometry(), {})) {
        state.SkipWithError("the navmesh did not build");
        return;
    }
    creature_ai::Crowd crowd;
    crowd.Init(mesh, 128);
    // The creatures start on a ring 35 m out and chase as CreatureAI does: a new goal each
    // time the player has moved half a metre from the last one.
    std::vector<int> ids;
    for (int i = 0; i < agents; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(agents);
        ids.push_back(crowd.Add(Vector3(35.0f * std::cos(angle), 0.0f, 35.0f * std::sin(angle)),
                                {.maxSpeed = 3.5f}));
    }
    constexpr float kDt = 1.0f / 60.0f;
    float time = 0.0f;
    Vector3 goal(1e9f);
    auto frame = [&] {
        time += kDt;
        const Vector3 player(10.0f * std::cos(0.3f * time), 0.0f, 10.0f * std::sin(0.3f * time));
        if (glm::distance(player, goal) > 0.5f) {
            for (int id : ids)
                crowd.SetTarget(id, player);
            goal = player;
        }
        crowd.Update(kDt);
    };
    for (int i = 0; i < 120; ++i)
        frame();  // past the first path searches
    for (auto _ : state)
        frame();
    state.counters["agents"] = static_cast<double>(crowd.ActiveCount());
}
BENCHMARK(BM_CrowdUpdate)->Arg(12)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
