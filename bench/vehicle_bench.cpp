// The cost of the player's car in the physics step: one fixed step (50 Hz) of a world with a flat
// ground and N cars driving in circles, against the same world with the cars' bodies and no
// vehicles, so the difference is what the wheels cost.

#include <benchmark/benchmark.h>

#include <string>

#include "bench_game.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/services_all.h"
#include "packages/vehicle/vehicle_controller.h"

namespace {

struct CarWorld {
    // One fixed step per frame.
    bench::BenchGame game{"vehicle", engine::Time::kFixedStep};

    CarWorld(int cars, bool withVehicles) {
        engine::World& world = game->GetWorld();

        engine::SceneObject& ground = world.CreateObject("Ground", 0, nullptr, false);
        ground.transform.SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<engine::BoxCollider>().size = {400.0f, 1.0f, 400.0f};
        world.Place({&ground});

        for (int i = 0; i < cars; ++i) {
            engine::SceneObject& car =
                world.CreateObject("Car" + std::to_string(i), 0, nullptr, false);
            car.transform.SetPosition({static_cast<float>(i % 5) * 30.0f - 60.0f, 1.0f,
                                       static_cast<float>(i / 5) * 30.0f});
            car.AddComponent<engine::BoxCollider>().size = {1.8f, 0.6f, 4.0f};
            car.AddComponent<engine::Rigidbody>().mass = 800.0f;
            if (withVehicles) {
                car.AddComponent<vehicle::VehicleController>().SetDriveInput(0.5f, 0.6f, false);
            }
            world.Place({&car});
        }
        // Settled and under way.
        for (int i = 0; i < 100; ++i)
            game->Step();
    }
};

void BM_VehicleFixedStep(benchmark::State& state) {
    CarWorld scene(static_cast<int>(state.range(0)), /*withVehicles=*/state.range(1) != 0);
    for (auto _ : state)
        scene.game->Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VehicleFixedStep)
    ->ArgNames({"cars", "vehicles"})
    ->Args({1, 1})
    ->Args({10, 1})
    ->Args({1, 0})
    ->Args({10, 0});

}  // namespace
