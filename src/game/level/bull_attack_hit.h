#pragma once
// The player's attack volume. It sits on the character's object that carries the box collider of
// the attack, which it turns into a trigger volume. When a creature's collider enters the volume
// while the character moves faster than 0.5 (in the vehicle controller's speed unit), the
// creature takes 20 damage from the player, with a ragdoll force of 200 away from the character's
// topmost object. One hit per entry: a creature that stays inside is not hit again until it has
// left and come back.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "packages/vehicle/vehicle_controller.h"

namespace engine {
class Collider;
}

namespace game {

class BullAttackHit : public engine::Component {
public:
    // The controller that moves the player's character; its speed is read on contact.
    engine::Ref<vehicle::VehicleController> controller;

    static constexpr float kMinimumSpeed = 0.5f;  // contacts at this speed or slower do nothing
    static constexpr int kDamage = 20;
    static constexpr int kRagdollForce = 200;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool warnedNoController_ = false;
};

}  // namespace game
