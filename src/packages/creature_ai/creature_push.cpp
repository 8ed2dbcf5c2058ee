/*
 * Turns what a body ran into during physics into small displacements handed to CreatureAI::Shove.
 * Start looks the Rigidbody up once, and without one the fixed step does nothing. The work is done
 * in the ground plane: velocity, contact normal and offset lose their height first, so a falling
 * body or a tilted normal adds no lift.
 */
#include "packages/creature_ai/creature_push.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "packages/creature_ai/creature_ai.h"

namespace creature_ai {

namespace {

engine::Vector3 Flat(engine::Vector3 v) {
    v.y = 0.0f;
    return v;
}

}  // namespace

void CreaturePush::Start() {
    body_ = GetComponent<engine::Rigidbody>();
    if (!body_) {
        engine::Log::Warning(fmt::format(
            "CreaturePush on '{}' needs a Rigidbody on the same object; it shoves nothing",
            GetObject().Path()));
    }
}

void CreaturePush::FixedUpdate() {
    shovedLastStep_ = 0;
    engine::Rigidbody* body = body_.Get();
    engine::PhysicsWorld* physics = WorldServices().Find<engine::PhysicsWorld>();
    if (!body || !physics) return;
    const float dt = GetWorld().GetTime().DeltaTime();
    // Written as a negation so that NaN is turned away along with zero, as in the tests below.
    if (!(dt > 0.0f)) return;

    const engine::Vector3 velocity = Flat(body->Velocity());
    const float speed = glm::length(velocity);
    if (!(speed > minimumSpeed)) return;
    const engine::Vector3 heading = velocity / speed;
    const engine::Vector3 here = GetTransform().Position();

    const std::size_t count = physics->Contacts(*body, contacts_);
    for (std::size_t i = 0; i < count; ++i) {
        const engine::Contact& contact = contacts_[i];
        auto* creature = contact.collider->GetObject().GetComponent<CreatureAI>();
        if (!creature || !creature->IsActiveAndEnabled() || creature->IsDead()) continue;
        // The normal points from the creature at the body: the creature lies the other way.
        const engine::Vector3 away = Flat(-contact.normal);
        const float awayLength = glm::length(away);
        // A contact from straight above or below has no direction on the ground, and dividing by
        // its length would blow up.
        if (!(awayLength > 1e-4f)) continue;
        const float closing = glm::dot(velocity, away / awayLength);
        if (!(closing > minimumSpeed)) continue;

        // Which side of the line of travel it stands on; dead ahead counts as the right.
        const engine::Vector3 offset = Flat(creature->GetTransform().Position() - here);
        // The heading turned a quarter: travelling along (0, 0, 1) gives (1, 0, 0), so a creature
        // at x = -0.4 gets side -1 and is moved towards -x.
        const engine::Vector3 right(heading.z, 0.0f, -heading.x);
        const float side = glm::dot(offset, right) < 0.0f ? -1.0f : 1.0f;

        // With the default factors, closing at 10 m/s over a 0.02 s step moves it 0.24 m along the
        // contact and 0.06 m sideways.
        const engine::Vector3 shove =
            (away / awayLength * (closing * pushFactor) + right * (side * sideSpeed)) * dt;
        creature->Shove(shove);
        ++shovedLastStep_;
    }
}

HS_REGISTER_TYPE(CreaturePush) {
    type.Field("pushFactor", &CreaturePush::pushFactor)
        .Field("sideSpeed", &CreaturePush::sideSpeed)
        .Field("minimumSpeed", &CreaturePush::minimumSpeed);
}

}  // namespace creature_ai
