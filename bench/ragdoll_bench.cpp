// The physics cost of kills: 4 and 12 ragdolls flung at once on a ground, and the fixed steps of
// their first second (flying, landing, coming to rest), their bodies made and taken out again in
// each iteration. A level rarely has more than a few bodies down within five seconds of each other.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_game.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "packages/creature_ai/ragdoll.h"

namespace {

void BM_RagdollFirstSecond(benchmark::State& state) {
    bench::BenchGame game("ragdoll-" + std::to_string(state.range(0)));
    engine::World& world = game->GetWorld();
    engine::SceneObject& ground = world.CreateObject("Ground", world.ActiveSceneId());
    ground.transform.SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<engine::BoxCollider>().size = {200.0f, 1.0f, 200.0f};
    game->Step();
    const int count = static_cast<int>(state.range(0));
    const int steps = static_cast<int>(1.0 / engine::Time::kFixedStep);
    std::vector<creature_ai::Ragdoll*> ragdolls;
    for (auto _ : state) {
        state.PauseTiming();
        ragdolls.clear();
        for (int i = 0; i < count; ++i) {
            engine::SceneObject& body = world.CreateObject("Body", world.ActiveSceneId());
            body.transform.SetPosition(
                {static_cast<float>(i % 4) * 4.0f, 0.0f, static_cast<float>(i / 4) * 4.0f});
            ragdolls.push_back(&body.AddComponent<creature_ai::Ragdoll>());
        }
        state.ResumeTiming();
        for (creature_ai::Ragdoll* ragdoll : ragdolls) {
            ragdoll->Build();
            ragdoll->Fling({0.9f, 0.45f, 0.0f}, 200);
        }
        for (int s = 0; s < steps; ++s)
            game->Physics().Step(engine::Time::kFixedStep);
        state.PauseTiming();
        for (creature_ai::Ragdoll* ragdoll : ragdolls)
            world.Destroy(ragdoll->GetObject());
        game->Step();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RagdollFirstSecond)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace
