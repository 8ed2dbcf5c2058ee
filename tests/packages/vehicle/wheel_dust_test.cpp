// The dust behind a car: none while it stands or crawls, more the faster it goes, in the colour
// of the ground under it.

#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "packages/vehicle/wheel_dust.h"
#include "vehicle_scene.h"

namespace vehicle_test {
namespace {

TEST_F(VehicleScene, DustRisesWithSpeedInTheGroundsColour) {
    auto& ground = *World().Find("Ground");
    ground.AddComponent<engine::MeshRenderer>().color = {0.8f, 0.6f, 0.2f, 1.0f};
    vehicle::VehicleController& car = BuildCar();
    engine::SceneObject& puff =
        World().CreateObject("Dust", World().ActiveSceneId(), &car.GetTransform());
    auto& emitter = puff.AddComponent<engine::ParticleEmitter>();
    car.GetObject().AddComponent<vehicle::WheelDust>().dust = &emitter;
    Settle();
    EXPECT_FLOAT_EQ(emitter.rate, 0.0f);
    EXPECT_TRUE(emitter.Particles().empty());

    HoldAxes(0.0f, 1.0f);
    Run(3.0);
    ASSERT_GT(car.CurrentSpeed(), 20.0f);
    EXPECT_FLOAT_EQ(emitter.rate, car.CurrentSpeed() * 0.6f);
    EXPECT_FALSE(emitter.Particles().empty());
    // A quarter of the way from the ground's colour to white, see-through.
    EXPECT_NEAR(emitter.startColor.r, 0.85f, 1e-5f);
    EXPECT_NEAR(emitter.startColor.g, 0.7f, 1e-5f);
    EXPECT_NEAR(emitter.startColor.b, 0.4f, 1e-5f);
    EXPECT_LT(emitter.startColor.a, 1.0f);
}

}  // namespace
}  // namespace vehicle_test
