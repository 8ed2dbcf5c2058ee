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
//   - within `facingAngle` of the target it drives flat out up to `cruiseSpeed` km/h (a blow
//     lands at any speed over a walk, and a slower car turns in on what it missed), further
//     off at `turnThrottle`,
//     which turns it round more tightly, and above `turnSpeed` km/h it lifts off the pedal
//     altogether: a quick car that turns at speed circles a creature standing inside its
//     turning circle for good;
//   - a target closer than `backRoundDistance` metres and 90 to 150 degrees off (beside the
//     rear wheels, out of reach of a forward turn) is backed round to: it reverses for
//     `reverseTime` seconds with the steering turned the other way, which swings the nose
//     towards it, then drives at it; one that close and further round (right behind, where
//     backing would only shove it along) is left behind straight ahead until there is room to
//     turn;
//   - when the car stays under 1 km/h for `stuckTime` seconds of game time while it throttles
//     (against a wall, in a heap of bodies), it backs up for `reverseTime` seconds with the
//     steering turned the other way, so the nose swings towards the target, then tries again;
//   - when its target stays within `bumperDistance` metres of the car's centre for `stuckTime`
//     seconds without going down (it came in while the car crawled and rides on the bumper,
//     inside the attack volume, which strikes once per entry), it backs off the same way and
//     comes at it again;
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
    float cruiseSpeed = 35.0f;              // km/h it drives at, at most, straight at a target
    float turnSpeed = 25.0f;                // km/h above which it coasts through a turn
    float backRoundDistance = 7.0f;         // metres within which a target behind is backed to
    float bumperDistance = 3.5f;            // metres within which a target rides on the bumper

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
    float pinnedFor_ = 0.0f;  // seconds the target has stayed at the bumper
    float reverseLeft_ = 0.0f;
};

}  // namespace vehicle
