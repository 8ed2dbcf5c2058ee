/*
 * Sets up a small physics world for driving tests and stands in for the player. The ground is laid
 * in SetUp, before a test adds its cars and blocks. A test then sets the held controls, steps
 * frames with Run and reads the motion back from the car's Rigidbody.
 */
#include "vehicle_scene.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"

namespace vehicle_test {

void VehicleScene::SetUp() {
    EngineTest::SetUp();
    // Centred half its 1 m thickness down: -0.5 + 0.5 puts the top at 0.
    BuildBlock("Ground", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f});
}

vehicle::VehicleController& VehicleScene::BuildCar(const engine::Vector3& position,
                                                   float yawDegrees, const std::string& name) {
    // Filled before it is placed, as a scene load does, so every component wakes with its
    // fields set.
    engine::SceneObject& car = World().CreateObject(name, World().ActiveSceneId(), nullptr,
                                                    /*place=*/false);
    car.transform.SetPosition(position);
    car.transform.SetEulerAngles({0.0f, yawDegrees, 0.0f});
    car.AddComponent<engine::BoxCollider>().size = {1.8f, 0.6f, 4.0f};
    car.AddComponent<engine::Rigidbody>().mass = 800.0f;
    auto& controller = car.AddComponent<vehicle::VehicleController>();
    World().Place({&car});
    // The car is already placed, so a field the caller changes through this reference is set after
    // the components woke.
    return controller;
}

engine::SceneObject& VehicleScene::BuildBlock(const std::string& name,
                                              const engine::Vector3& position,
                                              const engine::Vector3& size) {
    engine::SceneObject& block = World().CreateObject(name, World().ActiveSceneId(), nullptr,
                                                      /*place=*/false);
    block.transform.SetPosition(position);
    block.AddComponent<engine::BoxCollider>().size = size;
    World().Place({&block});
    return block;
}

void VehicleScene::Run(double seconds) {
    // Rounded, not truncated, because a quotient just under a whole number would lose a frame.
    // With frames of 1/60 s, 0.5 s gives 30.
    Frames(static_cast<int>(std::lround(seconds / engine->FrameTime())));
}

void VehicleScene::HoldAxes(float horizontal, float vertical) {
    // Both axes are written on every call, so passing 0 lets one go.
    engine->GetInput().SetAxisValue("Horizontal", horizontal);
    engine->GetInput().SetAxisValue("Vertical", vertical);
}

void VehicleScene::HoldBrake(bool down) {
    engine->GetInput().SetButtonState("Jump", down);
}

engine::Vector3 VehicleScene::VelocityKmh(const vehicle::VehicleController& car) {
    // Metres per second to km/h: 10 becomes 36.
    return car.GetComponent<engine::Rigidbody>()->Velocity() * 3.6f;
}

engine::Vector3 VehicleScene::PlanarVelocityKmh(const vehicle::VehicleController& car) {
    const engine::Vector3 v = VelocityKmh(car);
    const engine::Vector3 up = car.GetTransform().Up();
    // Takes away the part along the unit up axis: on a level car (0, 2, 30) leaves (0, 0, 30), so
    // suspension bounce does not count as speed.
    return v - up * glm::dot(v, up);
}

}  // namespace vehicle_test
