// The cost of physics: one fixed step with 200 and 1,000 dynamic boxes standing in stacks of five
// on a ground, and one raycast down into the 1,000.

#include <benchmark/benchmark.h>

#include <string>

#include "bench_game.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/services_all.h"

namespace {

constexpr int kStackHeight = 5;
constexpr float kSpacing = 1.5f;

// A headless engine with `boxes` boxes in stacks on a ground, settled for a second.
class BoxYard {
public:
    // The box count goes into the name, so the 200 and 1,000 yards keep separate data folders.
    explicit BoxYard(int boxes) : game_("physics-" + std::to_string(boxes)) {
        engine::World& world = game_->GetWorld();
        engine::SceneObject& ground = world.CreateObject("Ground", world.ActiveSceneId());
        // Centred half a unit down and one unit high, the ground has its top at y = 0.
        ground.transform.SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<engine::BoxCollider>().size = {200.0f, 1.0f, 200.0f};
        // Whole stacks only: a count that is not a multiple of five loses its remainder, so 203
        // boxes would give 40 stacks, or 200 boxes.
        const int stacks = boxes / kStackHeight;
        const int perRow = 20;
        for (int s = 0; s < stacks; ++s) {
            // Both divisions by perRow are whole-number ones; stack 45 falls in column 5 of row 2,
            // at x = (5 - 10) * 1.5 = -7.5 and z = (2 - 10) * 1.5 = -12.
            const float x = (static_cast<float>(s % perRow) - perRow / 2) * kSpacing;
            const float z = (static_cast<float>(s / perRow) - perRow / 2) * kSpacing;
            for (int level = 0; level < kStackHeight; ++level) {
                engine::SceneObject& box = world.CreateObject("Box", world.ActiveSceneId());
                // Centres run from 0.5 for the lowest box to 4.5 for the fifth.
                box.transform.SetPosition({x, 0.5f + static_cast<float>(level), z});
                box.AddComponent<engine::BoxCollider>();
                box.AddComponent<engine::Rigidbody>();
            }
        }
        // Done in the constructor, so the settling stays outside the timed loops.
        for (int i = 0; i < 50; ++i)
            Step();
    }
    // Steps the physics world directly, without the rest of an engine frame.
    void Step() { game_->Physics().Step(engine::Time::kFixedStep); }
    engine::PhysicsWorld& Physics() { return game_->Physics(); }

private:
    bench::BenchGame game_;
};

void BM_PhysicsStep(benchmark::State& state) {
    BoxYard yard(static_cast<int>(state.range(0)));
    for (auto _ : state)
        yard.Step();
    // Items are boxes stepped, which matches the yard because both arguments are multiples of
    // five.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsStep)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Raycast(benchmark::State& state) {
    BoxYard yard(1000);
    engine::RaycastHit hit;
    for (auto _ : state) {
        const bool found = yard.Physics().Raycast({0.3f, 20.0f, 0.2f}, -engine::kUp, 100.0f, hit);
        // Keeps the compiler from dropping a query whose results nothing else reads.
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace
