#pragma once
// A bot for the player's car: it drives at the nearest creature. Scripts and QA runs switch it on
// to play a level hands-free ("autopilot on"); it also shows off the car in attract scenes.
//
// Put it beside a VehicleController. While enabled, each frame it picks the nearest active
// object that carries an enabled component of `targetType` (the creature AI's "CreatureAI" by
// default, found through the type registry, so this package needs nothing of creature_ai) and
// drives through the controller's SetDriveInput:
//   - it steers by the signed angle between the car's forward and the direction to the target,
//     reaching full lock at `fullSteerAngle`;
//   - within `facingAngle` of the target it drives flat out, further off at `turnThrottle`,
//     which turns it round more tightly;
//   - when the car stays under 1 km/h for `stuckTime` seconds of game time while it throttles
//     (against a wall, in a heap of bodies), it backs up for `reverseTime` seconds with the
//     steering turned the other way, so the nose swings towards the target, then tries again;
//   - with no target it brakes and stands.
// Disabling it hands the car back to the player's controls.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
struct TypeInfo;
}  // namespace engine

namespace vehicle {

class VehicleController;

class Autopilot : public engine::Component {
public:
    // Editor fields.
    std::string targetType = "CreatureAI";  // registered component type of what it drives at
    float fullSteerAngle = 25.0f;           // degrees off the target that give full lock
    float facingAngle = 30.0f;              // degrees off the target within which it goes flat out
    float turnThrottle = 0.5f;              // throttle while the target is further off
    float stuckTime = 1.0f;                 // seconds under 1 km/h, throttling, before it backs up
    float reverseTime = 1.0f;               // seconds it backs up

    // What it drove at this frame; null when there was nothing to chase.
    engine::SceneObject* Target() const { return target_.Get(); }
    // True while it backs away from an obstacle.
    bool IsReversing() const { return reverseLeft_ > 0.0f; }

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::SceneObject* FindNearestTarget();
    // The registry's entry for `targetType`, looked up again only when the field changes.
    const engine::TypeInfo* TargetTypeInfo();

    engine::Ref<VehicleController> controller_;
    engine::Ref<engine::SceneObject> target_;
    const engine::TypeInfo* targetInfo_ = nullptr;
    std::string lookedUpType_;  // the name targetInfo_ was looked up by
    float stuckFor_ = 0.0f;
    float reverseLeft_ = 0.0f;
};

}  // namespace vehicle
