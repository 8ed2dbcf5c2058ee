/*
 * Poses a car model's four wheel nodes in LateUpdate from the speed, steering angle and wheel
 * positions of its VehicleController. Find looks up the controller and the nodes once and keeps
 * the outcome, whether Start or LateUpdate calls it first. Rotation and position are rebuilt each
 * frame from the accumulated spin_ and the fixed rest_, not added to the node's transform, so
 * errors do not build up there.
 */
#include "packages/vehicle/car_wheels.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/view_watchers.h"
#include "engine/core/world.h"
#include "engine/render/model_renderer.h"
#include "packages/vehicle/vehicle_controller.h"

namespace vehicle {

namespace {
// The order matters: the index is also passed to the controller's WheelPosition, and LateUpdate
// steers the first two.
constexpr const char* kWheelNames[CarWheels::kWheelCount] = {"WheelFL", "WheelFR", "WheelRL",
                                                             "WheelRR"};
constexpr float kKmhToMetresPerSecond = 1.0f / 3.6f;
}  // namespace

void CarWheels::Start() {
    Find();
}

// Setting searched_ up front means a failed search is not repeated each frame and warns once. One
// missing wheel fails the whole set.
bool CarWheels::Find() {
    if (searched_) return found_;
    searched_ = true;
    controller_ = GetObject().GetComponent<VehicleController>();
    const auto* model = GetObject().GetComponentInChildren<engine::ModelRenderer>(true);
    found_ = controller_ && model;
    for (int i = 0; found_ && i < kWheelCount; ++i) {
        engine::Transform* wheel = model->Node(kWheelNames[i]);
        if (!wheel) {
            found_ = false;
            break;
        }
        wheels_[i] = &wheel->Object();
        rest_[i] = wheel->LocalPosition();
    }
    if (!found_) {
        engine::Log::Warning(fmt::format(
            "CarWheels on \"{}\" needs a VehicleController beside it and a model with WheelFL, "
            "WheelFR, WheelRL and WheelRR below it: the wheels stay still",
            GetObject().Path()));
    }
    return found_;
}

void CarWheels::LateUpdate() {
    if (!Find()) return;
    // The wheels turn for the eye alone: with nobody watching (a headless run) they hold still.
    if (!engine::ViewWatchers::AnyIn(GetWorld())) return;
    const VehicleController* controller = controller_.Get();
    if (!controller) return;
    const float dt = GetObject().GetWorld().GetTime().DeltaTime();
    // The floor of 5 cm keeps the division below from blowing up on a zero radius. At 36 km/h (10
    // m/s), a 0.02 s frame rolls 0.2 m, which on a 0.4 m radius is 0.5 radians, or about 28.6
    // degrees.
    const float radius = std::max(controller->wheelRadius, 0.05f);
    // Rolled distance over the radius, in degrees; forward rolls the top of the wheel forward.
    const float turned =
        glm::degrees(controller->ForwardSpeed() * kKmhToMetresPerSecond * dt / radius);
    const bool driving = controller->IsDriving();
    for (int i = 0; i < kWheelCount; ++i) {
        engine::SceneObject* wheel = wheels_[i].Get();
        if (!wheel) continue;
        // Wrapping keeps the angle small, and so precise, on long drives. fmod keeps the sign, so
        // rolling back from 5 by 15 gives -10, which becomes 350.
        spin_[i] = std::fmod(spin_[i] + turned, 360.0f);
        if (spin_[i] < 0.0f) spin_[i] += 360.0f;
        const float steer = i < 2 ? controller->SteerAngle() : 0.0f;
        engine::Transform& transform = wheel->transform;
        // The right-hand rotation applies first: the wheel spins about its axle, then the spinning
        // wheel is steered. Swapped, the steering axis would roll with the wheel.
        transform.SetLocalRotation(engine::AngleAxis(steer, engine::kUp) *
                                   engine::AngleAxis(spin_[i], engine::kRight));
        // Only the height is replaced; when the car is not driving, the wheel returns to its
        // resting place.
        engine::Vector3 position = rest_[i];
        if (driving && transform.Parent()) {
            // The suspension: the ray-cast wheel's height in the model's frame.
            position.y = transform.Parent()->InverseTransformPoint(controller->WheelPosition(i)).y;
        }
        transform.SetLocalPosition(position);
    }
}

// Nothing to set in scene data: radius, speed and steering come from the controller.
HS_REGISTER_TYPE(CarWheels) {}

}  // namespace vehicle
