#pragma once
// Lets a moving body shove the creatures it drives into. Living creatures are kinematic: to
// Bullet they are walls of infinite mass, so a car that meets one stops dead and stays wedged
// while it bites. Put this beside the car's dynamic Rigidbody; at each fixed step it looks at
// what touched the body in the last physics step, and every living creature among them that the
// body is moving into is shoved out of the way:
//   - along the contact, at the speed the body closes on it times `pushFactor` (a little over
//     1, so that the creature keeps ahead of the bumper rather than holding it back);
//   - sideways, away from the body's line of travel, at `sideSpeed` metres per second, so that
//     one caught in front slides off the bumper instead of riding on it (and, out of the attack
//     volume, can be hit again on the next pass).
// Contacts the body closes on at under `minimumSpeed` metres per second (a parked car, a
// creature walking into the side of it) shove nothing.
//
//   car.AddComponent<creature_ai::CreaturePush>().sideSpeed = 3.0f;

#include <array>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_world.h"

namespace engine {
class Rigidbody;
}

namespace creature_ai {

class CreaturePush : public engine::Component {
public:
    // Editor fields.
    float pushFactor = 1.2f;    // the creature's share of the closing speed along the contact
    float sideSpeed = 3.0f;     // metres per second away from the body's line of travel
    float minimumSpeed = 0.5f;  // metres per second of closing speed below which nothing moves

    // How many creatures the last fixed step shoved.
    int ShovedLastStep() const { return shovedLastStep_; }

    void Start() override;
    void FixedUpdate() override;

private:
    static constexpr std::size_t kMaxContacts = 16;

    engine::Ref<engine::Rigidbody> body_;
    std::array<engine::Contact, kMaxContacts> contacts_{};
    int shovedLastStep_ = 0;
};

}  // namespace creature_ai
