/*
 * Update sets the emitter's rate from the car's speed and, on a timer, its colours from a ray cast
 * at the ground. Start takes the VehicleController from the same object; without it or the
 * emitter, Update does nothing and the timer stands still. A look that finds no usable surface
 * leaves the last colours in place.
 */
#include "packages/vehicle/wheel_dust.h"

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "packages/vehicle/vehicle_controller.h"

namespace vehicle {
namespace {

constexpr float kLookEvery = 0.5f;  // seconds

}  // namespace

void WheelDust::Start() {
    car_ = GetObject().GetComponent<VehicleController>();
}

void WheelDust::Update() {
    engine::ParticleEmitter* emitter = dust.Get();
    if (!emitter || !car_) return;
    const float speed = car_->CurrentSpeed();
    // At the defaults 50 km/h gives 30 particles a second, and 8 km/h already gives 4.8.
    emitter->rate = speed >= minimumSpeed ? speed * ratePerKmh : 0.0f;
    nextLook_ -= GetWorld().GetTime().DeltaTime();
    if (nextLook_ <= 0.0f) {
        nextLook_ = kLookEvery;
        TakeTheGroundsColour();
    }
}

void WheelDust::TakeTheGroundsColour() {
    auto* physics = WorldServices().Find<engine::PhysicsWorld>();
    engine::ParticleEmitter* emitter = dust.Get();
    if (!physics || !emitter) return;
    // From under the chassis straight down; the car's own colliders are not the ground.
    const engine::Vector3 from = GetTransform().Position() - engine::Vector3(0.0f, 0.6f, 0.0f);
    engine::RaycastHit hit;
    // The ray ends 3.6 below the object's position, so higher in the air the colour stays.
    if (!physics->Raycast(from, {0.0f, -1.0f, 0.0f}, 3.0f, hit)) return;
    engine::SceneObject& ground = hit.collider->GetObject();
    if (&ground.transform.Root() == &GetTransform().Root()) return;
    const auto* look = ground.GetComponent<engine::MeshRenderer>();
    if (!look) return;
    const engine::Color base = look->color;
    // A touch lighter than the ground, as a cloud of it is.
    const engine::Color puff = base + (engine::Color(1.0f) - base) * 0.25f;
    // Only alpha differs between start and end, so puffs fade out; a ground channel of 0.2 gives
    // 0.4.
    emitter->startColor = {puff.r, puff.g, puff.b, 0.7f};
    emitter->endColor = {puff.r, puff.g, puff.b, 0.0f};
}

HS_REGISTER_TYPE(WheelDust) {
    type.Field("dust", &WheelDust::dust)
        .Field("ratePerKmh", &WheelDust::ratePerKmh)
        .Field("minimumSpeed", &WheelDust::minimumSpeed);
}

}  // namespace vehicle
