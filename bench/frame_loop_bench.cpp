// The cost of the frame loop itself: a headless frame with N components that each do a little
// work every frame, and a routine per component waiting on frames and seconds.

#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/runtime/services_all.h"

namespace {

class Spinner : public engine::Component {
public:
    float speed = 90.0f;
    void Update() override {
        GetTransform().Rotate(engine::kUp, speed * GetWorld().GetTime().DeltaTime());
    }
};

HS_REGISTER_TYPE(Spinner) {
    type.Field("speed", &Spinner::speed);
}

engine::Routine Pulse() {
    for (;;) {
        co_await engine::NextFrame();
        co_await engine::Seconds(0.25);
    }
}

void BM_HeadlessFrame(benchmark::State& state) {
    bench::BenchGame game("frame");
    engine::World& world = game->GetWorld();
    const engine::TypeInfo& spinner = *engine::Registry::Instance().Find("Spinner");
    for (int i = 0; i < state.range(0); ++i) {
        engine::SceneObject& o = world.CreateObject("spinner", world.ActiveSceneId());
        engine::Component& c = world.AddComponent(o, spinner);
        c.StartRoutine(Pulse());
    }
    game->Step();
    for (auto _ : state)
        game->Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HeadlessFrame)->Arg(12)->Arg(100)->Arg(1000);

}  // namespace
