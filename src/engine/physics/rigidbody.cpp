/*
 * Connects a Rigidbody component to the physics world and passes game code's pushes on to its
 * Bullet body. Enabling, disabling and destroying hand the component to PhysicsWorld, which keeps
 * the slot and the body that the other methods test before they act. Velocities and forces go
 * straight to Bullet, while changes of mode or dormancy store the flag first and then have the
 * world apply it. Moving goes through the object's transform, which the next step reads.
 */
#include "engine/physics/rigidbody.h"

#include <cassert>

#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Defined here, like the destructor, because the header only forward-declares PhysicsBody and
// unique_ptr needs the full type to delete it.
Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // The world's list holds raw pointers, so a body that still had a slot would leave a dangling
    // one behind.
    assert(slot_ == kNoSlot && "a rigidbody is destroyed while still in the physics world");
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::For(*this)) physics->AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    // Without a slot the body never joined a world, or has already left it, so there is nothing to
    // undo.
    if (slot_ == kNoSlot) return;
    if (PhysicsWorld* physics = WorldServices().Find<PhysicsWorld>())
        physics->RemoveRigidbody(*this);
}

void Rigidbody::OnDestroy() {
    if (PhysicsWorld* physics = WorldServices().Find<PhysicsWorld>()) {
        physics->ReleaseRigidbody(*this);
    } else {
        // With no world to release it from, the body is freed directly; pointers obtained from
        // Body() end here either way.
        body_.reset();
    }
}

btRigidBody* Rigidbody::Body() {
    return body_ ? body_->body.get() : nullptr;
}

Vector3 Rigidbody::Velocity() const {
    if (!body_ || !body_->inWorld) return Vector3(0.0f);
    return detail::FromBullet(body_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (!body_ || !body_->inWorld || !body_->simulated) return;
    body_->body->setLinearVelocity(detail::ToBullet(velocity));
}

Vector3 Rigidbody::AngularVelocity() const {
    if (!body_ || !body_->inWorld) return Vector3(0.0f);
    return detail::FromBullet(body_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    if (!body_ || !body_->inWorld || !body_->simulated) return;
    body_->body->setAngularVelocity(detail::ToBullet(velocity));
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!body_ || !body_->inWorld || !body_->simulated) return;
    btRigidBody& b = *body_->body;
    const btVector3 f = detail::ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Dividing by the inverse mass multiplies by the mass: at 1200 kg, 2 m/s² becomes 2400
            // N, which Bullet turns back into 2 m/s².
            b.applyCentralForce(f / b.getInvMass());
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + f);
            break;
    }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                                   ForceMode mode) {
    if (!body_ || !body_->inWorld || !body_->simulated) return;
    btRigidBody& b = *body_->body;
    const btVector3 f = detail::ToBullet(force);
    // Bullet wants the offset from the centre of mass, in world axes, not the world point itself.
    const btVector3 arm = detail::ToBullet(worldPoint) - b.getCenterOfMassPosition();
    const btScalar massOf = 1.0f / b.getInvMass();
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            b.applyForce(f * massOf, arm);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            // The centre gains exactly `force` as velocity whatever the mass; the spin added
            // depends on the arm and the inertia.
            b.applyImpulse(f * massOf, arm);
            break;
    }
}

void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    if (slot_ == kNoSlot) return;
    if (PhysicsWorld* physics = WorldServices().Find<PhysicsWorld>()) {
        physics->ApplySettings(*this);
        physics->RefreshColliders(GetObject());
        // Must come last: refreshing colliders only marks a compound shape for rebuilding, and
        // this builds it, so the change is complete on return.
        physics->RebuildCompounds();
    }
}

void Rigidbody::SetDormant(bool dormant) {
    dormant_ = dormant;
    if (slot_ == kNoSlot || !body_) return;
    if (PhysicsWorld* physics = WorldServices().Find<PhysicsWorld>()) physics->SetDormant(*this);
}

void Rigidbody::MovePosition(const Vector3& position) {
    // The next physics step takes the new place in: a kinematic body travels there, a dynamic
    // one jumps.
    GetTransform().SetPosition(position);
}

HS_REGISTER_TYPE(Rigidbody) {
    type.Field("mass", &Rigidbody::mass);
    type.Field("isKinematic", &Rigidbody::isKinematic);
    type.Field("useGravity", &Rigidbody::useGravity);
    type.Field("drag", &Rigidbody::drag);
    type.Field("angularDrag", &Rigidbody::angularDrag);
    type.Method("SetKinematic", &Rigidbody::SetKinematic);
}

}  // namespace engine
