/*
 * Turns contacts with the object's box collider into damage. Start makes the box a trigger, and
 * OnTriggerEnter then filters each entry by controller, speed and creature before it deals a hit.
 */
#include "game/level/bull_attack_hit.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/physics/box_collider.h"
#include "packages/creature_ai/creature_ai.h"

namespace game {

void BullAttackHit::Start() {
    if (auto* box = GetComponent<engine::BoxCollider>()) {
        box->SetTrigger(true);
    } else {
        engine::Log::Warning(fmt::format(
            "BullAttackHit on \"{}\" has no box collider to attack with", GetObject().Path()));
    }
}

void BullAttackHit::OnTriggerEnter(engine::Collider& other) {
    vehicle::VehicleController* vehicle = controller.Get();
    if (!vehicle) {
        // Entries can come often, so the missing controller is logged once per component and later
        // ones return silently.
        if (!warnedNoController_) {
            engine::Log::Warning(fmt::format(
                "BullAttackHit on \"{}\" has no controller; it cannot hit", GetObject().Path()));
            warnedNoController_ = true;
        }
        return;
    }
    // The negated comparison refuses a speed of exactly 0.5 and also a NaN, which a plain "<="
    // test would let through.
    if (!(vehicle->CurrentSpeed() > kMinimumSpeed)) return;
    // Only the entering collider's own object counts, not its parents or children.
    auto* creature = other.GetObject().GetComponent<creature_ai::CreatureAI>();
    if (!creature) return;
    creature->Damage(kDamage, creature_ai::TargetType::Player, &GetTransform().Root(),
                     kRagdollForce);
}

HS_REGISTER_TYPE(BullAttackHit) {
    type.Field("controller", &BullAttackHit::controller);
}

}  // namespace game
