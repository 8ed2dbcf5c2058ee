/*
 * Picks a target each frame and turns its direction and distance into steering, throttle and brake
 * for the VehicleController on the same object. Update tries its cases in a fixed order (no
 * target, a reverse under way, a target right behind, one beside or pinned, then ordinary
 * driving), and the first that applies sends its input and returns. Three timers carry state
 * between frames: stuckFor_ and pinnedFor_ build up to a reverse, and reverseLeft_ keeps it going
 * once begun.
 */
#include "packages/vehicle/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "packages/vehicle/vehicle_controller.h"

namespace vehicle {

namespace {

// km/h under which a throttling car counts as stuck.
constexpr float kStuckSpeed = 1.0f;
// Degrees off beyond which a target lies behind the car, and right behind it.
constexpr float kBehindAngle = 90.0f;
constexpr float kRightBehindAngle = 150.0f;

// The signed angle in degrees from `forward` to `to` about the world's up axis, both flattened
// onto the ground: positive when `to` lies to the right (+x of a car facing +z).
float SignedGroundAngle(const engine::Vector3& forward, const engine::Vector3& to) {
    // For a car facing +z and a target one metre right and one ahead, cross and dot are both 1,
    // which gives 45 degrees. Lengths do not matter, as atan2 uses only the ratio and the signs.
    const float cross = forward.z * to.x - forward.x * to.z;
    const float dot = forward.x * to.x + forward.z * to.z;
    // A target exactly above or below the car has no direction on the ground and counts as
    // straight ahead.
    if (cross == 0.0f && dot == 0.0f) return 0.0f;
    return glm::degrees(std::atan2(cross, dot));
}

}  // namespace

void Autopilot::Start() {
    controller_ = GetComponent<VehicleController>();
    if (!controller_) {
        engine::Log::Warning(fmt::format(
            "VehicleAutopilot on '{}' needs a VehicleController on the same object; it will not "
            "drive",
            GetObject().Path()));
    }
}

// The timers are cleared too, so enabling it again does not resume an old reverse.
void Autopilot::OnDisable() {
    if (VehicleController* car = controller_.Get()) car->ClearDriveInput();
    target_.Reset();
    stuckFor_ = 0.0f;
    pinnedFor_ = 0.0f;
    reverseLeft_ = 0.0f;
}

void Autopilot::Update() {
    VehicleController* car = controller_.Get();
    if (!car) return;
    const float dt = GetWorld().GetTime().DeltaTime();

    engine::SceneObject* target = FindNearestTarget();
    // Compared before target_ is overwritten: a new target must not inherit the seconds the last
    // one spent at the bumper.
    if (target != target_.Get()) pinnedFor_ = 0.0f;
    target_ = target;
    if (!target) {
        car->SetDriveInput(0.0f, 0.0f, /*brake=*/true);
        stuckFor_ = 0.0f;
        reverseLeft_ = 0.0f;
        return;
    }

    const engine::Transform& self = car->GetTransform();
    const engine::Vector3 toTarget = target->transform.Position() - self.Position();
    const float angle = SignedGroundAngle(self.Forward(), toTarget);
    const float distance = std::hypot(toTarget.x, toTarget.z);
    // At the default 25 degrees, a target 10 degrees to the right gives 0.4 and one at 40 is
    // clamped to 1. A fullSteerAngle of 0 or less means no steering, which also avoids the
    // division.
    const float steer =
        fullSteerAngle > 0.0f ? std::clamp(angle / fullSteerAngle, -1.0f, 1.0f) : 0.0f;

    // A reverse runs its full time whatever the target does, short of there being none. The
    // steering is still worked out each frame, and the stuck and pinned timers stand still
    // meanwhile.
    if (reverseLeft_ > 0.0f) {
        reverseLeft_ -= dt;
        car->SetDriveInput(-steer, -1.0f, false);
        return;
    }

    const bool close = distance < backRoundDistance;
    // Checked before the reversing case below, whose angle test would also match here.
    if (close && std::abs(angle) >= kRightBehindAngle) {
        stuckFor_ = 0.0f;
        pinnedFor_ = 0.0f;
        car->SetDriveInput(0.0f, car->CurrentSpeed() > turnSpeed ? 0.0f : 1.0f, false);
        return;
    }
    // Counts unbroken time only: one frame with the target outside bumperDistance starts it again
    // from 0.
    pinnedFor_ = distance < bumperDistance ? pinnedFor_ + dt : 0.0f;
    const bool pinned = pinnedFor_ >= stuckTime;
    // With the defaults, a target 5 m away and 120 degrees off starts a reverse, while at 10 m it
    // falls through to an ordinary turn.
    if (pinned || (close && std::abs(angle) > kBehindAngle)) {
        stuckFor_ = 0.0f;
        pinnedFor_ = 0.0f;
        reverseLeft_ = reverseTime;
        car->SetDriveInput(-steer, -1.0f, false);
        return;
    }

    const bool facing = std::abs(angle) <= facingAngle;
    const float speedLimit = facing ? cruiseSpeed : turnSpeed;
    float throttle = facing ? 1.0f : turnThrottle;
    // With the defaults, a target 60 degrees off sets the limit to 25 km/h, so at 30 the throttle
    // drops from 0.5 to 0.
    if (car->CurrentSpeed() > speedLimit) throttle = 0.0f;
    // Tested after the lift-off above, so coasting never counts as being stuck.
    if (throttle > 0.0f && car->CurrentSpeed() < kStuckSpeed) {
        stuckFor_ += dt;
        if (stuckFor_ >= stuckTime) {
            stuckFor_ = 0.0f;
            reverseLeft_ = reverseTime;
            car->SetDriveInput(-steer, -1.0f, false);
            return;
        }
    } else {
        stuckFor_ = 0.0f;
    }
    car->SetDriveInput(steer, throttle, false);
}

const engine::TypeInfo* Autopilot::TargetTypeInfo() {
    // A failed lookup is remembered as well, so the warning comes once per name and not every
    // frame.
    if (lookedUpType_ != targetType) {
        lookedUpType_ = targetType;
        targetInfo_ = engine::Registry::Instance().Find(targetType);
        if (!targetInfo_) {
            engine::Log::Warning(fmt::format(
                "VehicleAutopilot on '{}': no component type '{}' is registered; nothing to "
                "drive at",
                GetObject().Path(), targetType));
        }
    }
    return targetInfo_;
}

engine::SceneObject* Autopilot::FindNearestTarget() {
    const engine::TypeInfo* type = TargetTypeInfo();
    if (!type) return nullptr;
    const engine::Vector3 here = GetTransform().Position();
    engine::SceneObject* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const auto& owned : GetObject().GetWorld().Objects()) {
        engine::SceneObject& object = *owned;
        // The car itself is skipped, or it would be its own nearest target at distance 0 if it
        // carried the type.
        if (&object == &GetObject() || !object.ActiveInHierarchy()) continue;
        const engine::Component* found = object.GetComponent(*type);
        if (!found || !found->IsActiveAndEnabled()) continue;
        const engine::Vector3 offset = object.transform.Position() - here;
        // Squared distance is enough for comparing and saves a root. Height is left out, as in
        // Update. On a tie the earlier object in the world's list wins.
        const float distance = offset.x * offset.x + offset.z * offset.z;
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &object;
        }
    }
    return nearest;
}

// Scenes and scripts know it by the package's name for it.
using VehicleAutopilot = Autopilot;
HS_REGISTER_TYPE(VehicleAutopilot) {
    type.Field("targetType", &Autopilot::targetType);
    type.Field("fullSteerAngle", &Autopilot::fullSteerAngle);
    type.Field("facingAngle", &Autopilot::facingAngle);
    type.Field("turnThrottle", &Autopilot::turnThrottle);
    type.Field("stuckTime", &Autopilot::stuckTime);
    type.Field("reverseTime", &Autopilot::reverseTime);
    type.Field("cruiseSpeed", &Autopilot::cruiseSpeed);
    type.Field("turnSpeed", &Autopilot::turnSpeed);
    type.Field("backRoundDistance", &Autopilot::backRoundDistance);
    type.Field("bumperDistance", &Autopilot::bumperDistance);
}

}  // namespace vehicle
