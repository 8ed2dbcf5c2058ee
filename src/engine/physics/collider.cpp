/*
 * Ties a collider's enabled life to the physics world. Enabling adds it and disabling removes it,
 * while slot_ tells whether it is in.
 */
#include "engine/physics/collider.h"

#include <cassert>

#include "engine/core/services.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    assert(slot_ == kNoSlot && "a collider is destroyed while still in the physics world");
}

void Collider::SetTrigger(bool trigger) {
    isTrigger = trigger;
    if (slot_ == kNoSlot) return;
    // The refresh only marks a compound body as dirty; the rebuild puts the change into Bullet now
    // instead of at the next step.
    if (PhysicsWorld* physics = WorldServices().Find<PhysicsWorld>()) {
        physics->RefreshCollider(*this);
        physics->RebuildCompounds();
    }
}

Rigidbody* Collider::AttachedRigidbody() const {
    // A compound member already knows its body; others need the search up the parents.
    if (compound_) return compound_;
    const PhysicsWorld* physics = WorldServices().Find<PhysicsWorld>();
    return physics ? physics->FindAttachedRigidbody(GetObject()) : nullptr;
}

void Collider::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::For(*this)) physics->AddCollider(*this);
}

void Collider::OnDisable() {
    // Destroying a collider disables it first, so this is also where a destroyed one leaves.
    if (slot_ == kNoSlot) return;
    if (PhysicsWorld* physics = WorldServices().Find<PhysicsWorld>())
        physics->RemoveCollider(*this);
}

}  // namespace engine
