// The physics world. Sections:
//   1. Bullet's side: the world, the pair filter, the ray callback
//   2. Stepping, syncing and raycasts
//   3. Colliders: joining, leaving, following their objects
//   4. Rigidbodies: joining, leaving, settings, compound shapes, placement

#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <fmt/format.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/trigger_tracker.h"

namespace engine {
namespace {

constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};
// Bullet takes a mass of 0 to mean static; a dynamic body is kept at least this heavy.
constexpr float kMinMass = 1e-4f;
// Contact points further apart than this (metres) are near misses that Bullet keeps in its
// manifolds for the next step, not touches.
constexpr float kTouchDistance = 0.02f;

// A friction Bullet can use: negative values (and NaN from bad data) grip not at all.
float UsableFriction(float friction) {
    return friction > 0.0f ? friction : 0.0f;
}

// ----- 1. Bullet's side ------------------------------------------------------------------------

// Decides, for Bullet's broad phase, which pairs of objects it looks at at all.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const auto* x = detail::BodyOf(static_cast<const btCollisionObject*>(a->m_clientObject));
        const auto* y = detail::BodyOf(static_cast<const btCollisionObject*>(b->m_clientObject));
        if (x && y) return detail::ShouldPair(*x, *y);
        // An object a package added itself: Bullet's usual group and mask test.
        return (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
               (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
    }
};

// The nearest hit among our colliders on the wanted layers, noting which part of a compound
// body it struck.
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t layerMask,
                bool hitTriggers)
        : ClosestRayResultCallback(from, to), mask(layerMask), triggers(hitTriggers) {
        // The default cast is quicker but misses curved surfaces by millimetres.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* body =
            detail::BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!body || body->colliders.empty()) return false;
        if (body->trigger && !triggers) return false;
        return mask == PhysicsWorld::kAllLayers || (mask & LayerBit(body->object->Layer())) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's index as the "triangle".
        part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    std::uint32_t mask;
    bool triggers;
    int part = -1;
};

}  // namespace

struct PhysicsWorld::Bullet {
    PairFilter filter;  // first, so that it outlives the world that calls it
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

PhysicsWorld::PhysicsWorld()
    : bullet_(std::make_unique<Bullet>()), triggers_(std::make_unique<detail::TriggerTracker>()) {
    bullet_->world.setGravity(detail::ToBullet(kDefaultGravity));
    // Bullet refreshes the bounds of moving bodies itself; whatever else moves is refreshed where
    // it is moved (MoveBody), which spares the static scenery a refresh at every step.
    bullet_->world.setForceUpdateAllAabbs(false);
    bullet_->world.getPairCache()->setOverlapFilterCallback(&bullet_->filter);
}

PhysicsWorld::~PhysicsWorld() {
    // Normally the World goes first and every component has left by now. Whatever is still
    // here is taken out of Bullet, so that the components can later go without a world.
    for (Collider* c : colliders_) {
        if (c->body_) RemoveFromBullet(*c->body_);
        c->body_.reset();
        c->compound_ = nullptr;
        c->slot_ = Collider::kNoSlot;
        c->placed_.Clear();
    }
    for (Rigidbody* rb : rigidbodies_) {
        RemoveFromBullet(*rb->body_);
        rb->slot_ = Rigidbody::kNoSlot;
    }
}

PhysicsWorld* PhysicsWorld::For(const Component& component) {
    static bool warned = false;
    PhysicsWorld* physics = component.WorldServices().Find<PhysicsWorld>();
    if (!physics && !warned) {
        warned = true;
        Log::Warning(
            fmt::format("{} on \"{}\" has no physics world to join (its world has none); "
                        "colliders and rigidbodies do nothing",
                        component.TypeName(), component.GetObject().Path()));
    }
    return physics;
}

Vector3 PhysicsWorld::Gravity() const {
    return detail::FromBullet(bullet_->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    bullet_->world.setGravity(detail::ToBullet(gravity));
}

btDiscreteDynamicsWorld& PhysicsWorld::Dynamics() {
    return bullet_->world;
}

void PhysicsWorld::AddToBullet(detail::PhysicsBody& body) {
    if (body.inWorld || !body.shape || body.dormant) return;
    btRigidBody& b = *body.body;
    int flags = b.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (!body.simulated) {
        flags |= body.motion == detail::Motion::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                       : btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    if (body.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.setCollisionFlags(flags);
    // Static bodies sleep (Bullet sets that); everything that moves stays awake for good, so a
    // push from the game always lands.
    if (!b.isStaticObject()) b.forceActivationState(DISABLE_DEACTIVATION);
    int group = btBroadphaseProxy::StaticFilter;
    int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    if (body.trigger) {
        group = btBroadphaseProxy::SensorTrigger;
        mask = 0;
    } else if (body.simulated) {
        group = btBroadphaseProxy::DefaultFilter;
        mask = btBroadphaseProxy::AllFilter;
    }
    bullet_->world.addRigidBody(&b, group, mask);
    body.inWorld = true;
}

void PhysicsWorld::MoveBody(detail::PhysicsBody& body, const btTransform& placement) {
    if (body.body->getWorldTransform() == placement) return;
    body.body->setWorldTransform(placement);
    // Raycasts find bodies through their bounds, so those follow at once.
    if (body.inWorld) bullet_->world.updateSingleAabb(body.body.get());
}

void PhysicsWorld::RemoveFromBullet(detail::PhysicsBody& body) {
    if (!body.inWorld) return;
    bullet_->world.removeRigidBody(body.body.get());
    body.inWorld = false;
}

// ----- 2. Stepping, syncing and raycasts ---------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f)) return;
    SyncTransforms();
    // Exactly one Bullet step of dt: the Engine's fixed steps already are the physics clock.
    bullet_->world.stepSimulation(dt, 0);
    WriteBack();
    triggers_->Collect(bullet_->dispatcher);
    triggers_->ReportEntries();
}

void PhysicsWorld::SyncTransforms() {
    for (Rigidbody* rb : rigidbodies_)
        ApplySettings(*rb);
    for (Collider* c : colliders_)
        RefreshCollider(*c);
    RebuildCompounds();
    for (Rigidbody* rb : rigidbodies_)
        TakePlacement(*rb);
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* rb : rigidbodies_) {
        const detail::PhysicsBody& body = *rb->body_;
        if (!body.inWorld || !body.simulated) continue;
        const btTransform& placement = body.body->getWorldTransform();
        const Quaternion rotation = detail::FromBullet(placement.getRotation());
        const Vector3 position =
            detail::FromBullet(placement.getOrigin()) - rotation * rb->centerOfMass_;
        Transform& t = rb->GetTransform();
        t.SetPositionAndRotation(position, rotation);
        rb->writtenPosition_ = t.Position();
        rb->writtenRotation_ = t.Rotation();
        rb->placed_.Take(t);
        bullet_->world.updateSingleAabb(body.body.get());
    }
    // Colliders below a dynamic body (an attack volume on a car) move on with it now, so that
    // raycasts until the next step find them where their objects are.
    for (Collider* c : colliders_) {
        if (!c->body_ || c->body_->motion != detail::Motion::Dynamic) continue;
        const Transform& t = c->GetTransform();
        MoveBody(*c->body_, detail::Placement(t.Position(), t.Rotation(), c->built_.offset));
    }
}

std::size_t PhysicsWorld::Contacts(const Rigidbody& rb, std::span<Contact> out) const {
    if (!rb.body_ || !rb.body_->inWorld || out.empty()) return 0;
    const btRigidBody* self = rb.body_->body.get();
    btDispatcher& dispatcher = *bullet_->world.getDispatcher();
    std::size_t count = 0;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds && count < out.size(); ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        const bool selfIsA = manifold.getBody0() == self;
        if (!selfIsA && manifold.getBody1() != self) continue;
        const detail::PhysicsBody* other =
            detail::BodyOf(selfIsA ? manifold.getBody1() : manifold.getBody0());
        if (!other || other->trigger) continue;
        int deepest = -1;
        for (int i = 0; i < manifold.getNumContacts(); ++i) {
            const float distance = manifold.getContactPoint(i).getDistance();
            if (distance <= kTouchDistance &&
                (deepest < 0 || distance < manifold.getContactPoint(deepest).getDistance())) {
                deepest = i;
            }
        }
        if (deepest < 0) continue;
        const btManifoldPoint& point = manifold.getContactPoint(deepest);
        // Bullet numbers a compound shape's parts in the contact, as it does in ray hits.
        Collider* collider = other->ColliderAt(selfIsA ? point.m_index1 : point.m_index0);
        if (!collider) continue;
        // Bullet's normal points from B towards A.
        const btVector3 normal = selfIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        out[count++] = Contact{
            collider,
            detail::FromBullet(selfIsA ? point.getPositionWorldOnB() : point.getPositionWorldOnA()),
            detail::FromBullet(normal.normalized())};
    }
    return count;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit& hit, std::uint32_t layerMask, TriggerQuery triggers) const {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance > 0.0f)) return false;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) {
        return false;
    }
    const float reach = std::min(maxDistance, kMaxRayDistance);
    const btVector3 from = detail::ToBullet(origin);
    const btVector3 to = detail::ToBullet(origin + direction / length * reach);
    RayCallback callback(from, to, layerMask, triggers == TriggerQuery::Hit);
    bullet_->world.rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    const detail::PhysicsBody* body = detail::BodyOf(callback.m_collisionObject);
    Collider* collider = body ? body->ColliderAt(body->compound ? callback.part : 0) : nullptr;
    if (!collider) return false;
    hit.collider = collider;
    hit.point = detail::FromBullet(callback.m_hitPointWorld);
    hit.normal = glm::normalize(detail::FromBullet(callback.m_hitNormalWorld));
    hit.distance = callback.m_closestHitFraction * reach;
    return true;
}

// ----- 3. Colliders ------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.slot_ != Collider::kNoSlot) return;
    collider.slot_ = static_cast<std::uint32_t>(colliders_.size());
    colliders_.push_back(&collider);
    RefreshCollider(collider);
    RebuildCompounds();
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider.slot_ == Collider::kNoSlot) return;
    triggers_->Forget(collider.Id());
    Collider* last = colliders_.back();
    colliders_[collider.slot_] = last;
    last->slot_ = collider.slot_;
    colliders_.pop_back();
    collider.slot_ = Collider::kNoSlot;
    collider.placed_.Clear();
    if (collider.body_) {
        RemoveFromBullet(*collider.body_);
        collider.body_.reset();
    }
    if (Rigidbody* rb = collider.compound_) {
        collider.compound_ = nullptr;
        rb->shapeDirty_ = true;
        anyCompoundDirty_ = true;
        RebuildCompounds();
    }
}

void PhysicsWorld::RefreshCollider(Collider& c) {
    SceneObject& object = c.GetObject();
    // Most colliders have not moved since the last step (the scenery never does): what comes
    // from the chain of parents is then still good.
    const bool placed = c.placed_.Matches(object.transform) && c.bodiesSeen_ == bodiesVersion_;
    if (!placed) {
        // A creature walking moves its chain but keeps its hierarchy and its Rigidbody.
        if (c.bodiesSeen_ != bodiesVersion_ || !c.placed_.SameChain(object.transform)) {
            c.attached_ = FindAttachedRigidbody(object);
        }
        c.worldScale_ = detail::WorldScale(object.transform);
        c.placed_.Take(object.transform);
        c.bodiesSeen_ = bodiesVersion_;
    }
    // A collider in a compound body is on its Rigidbody's object, the nearest one there is.
    Rigidbody* rb = c.compound_ && !c.isTrigger ? c.compound_ : c.attached_;
    const detail::ShapeDesc shape = c.Describe(c.worldScale_);

    if (rb && &rb->GetObject() == &object && !c.isTrigger) {
        if (c.body_) {
            RemoveFromBullet(*c.body_);
            c.body_.reset();
        }
        if (c.compound_ != rb || !(c.built_ == shape)) {
            if (c.compound_ && c.compound_ != rb) c.compound_->shapeDirty_ = true;
            c.compound_ = rb;
            c.built_ = shape;
            rb->shapeDirty_ = true;
            anyCompoundDirty_ = true;
        }
        return;
    }
    if (c.compound_) {
        c.compound_->shapeDirty_ = true;
        anyCompoundDirty_ = true;
        c.compound_ = nullptr;
    }

    const detail::Motion motion = !rb               ? detail::Motion::Static
                                  : rb->isKinematic ? detail::Motion::Kinematic
                                                    : detail::Motion::Dynamic;
    const ObjectId owner = rb ? rb->Id() : ObjectId{};
    const Transform& t = object.transform;

    if (c.body_ && c.built_ == shape && c.body_->motion == motion && c.body_->owner == owner &&
        c.body_->trigger == c.isTrigger) {
        // Nothing but (perhaps) the placement changed: the common case, at every step. A body
        // of its own is never moved by Bullet, so an unmoved object's body is where it was put.
        if (!placed)
            MoveBody(*c.body_, detail::Placement(t.Position(), t.Rotation(), shape.offset));
        c.body_->body->setFriction(UsableFriction(c.friction));
        return;
    }
    const btTransform placement = detail::Placement(t.Position(), t.Rotation(), shape.offset);
    if (!c.body_) {
        c.body_ = std::make_unique<detail::PhysicsBody>();
        detail::PhysicsBody& body = *c.body_;
        body.colliders.push_back(&c);
        body.object = &object;
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, nullptr);
        body.body = std::make_unique<btRigidBody>(info);
        body.body->setUserPointer(&body);
        body.body->setUserIndex(detail::kBodyTag);
    }
    detail::PhysicsBody& body = *c.body_;
    // Changing the shape or what the body is for goes through Bullet's front door again, so
    // that the broad phase judges its pairs afresh.
    RemoveFromBullet(body);
    if (!body.shape || !(c.built_ == shape)) {
        std::unique_ptr<btCollisionShape> fresh = detail::MakeShape(shape);
        body.body->setCollisionShape(fresh.get());
        body.shape = std::move(fresh);
        c.built_ = shape;
    }
    body.motion = motion;
    body.owner = owner;
    body.trigger = c.isTrigger;
    body.body->setWorldTransform(placement);
    body.body->setInterpolationWorldTransform(placement);
    body.body->setLinearVelocity(btVector3(0, 0, 0));
    body.body->setAngularVelocity(btVector3(0, 0, 0));
    body.body->setFriction(UsableFriction(c.friction));
    AddToBullet(body);
}

void PhysicsWorld::RefreshColliders(SceneObject& object) {
    for (const auto& component : object.Components()) {
        auto* c = dynamic_cast<Collider*>(component.get());
        if (c && c->slot_ != Collider::kNoSlot) RefreshCollider(*c);
    }
    for (Transform* child : object.transform.Children()) {
        RefreshColliders(child->Object());
    }
}

Rigidbody* PhysicsWorld::FindAttachedRigidbody(const SceneObject& object) const {
    for (const Transform* t = &object.transform; t; t = t->Parent()) {
        for (const auto& component : t->Object().Components()) {
            auto* rb = dynamic_cast<Rigidbody*>(component.get());
            if (rb && rb->slot_ != Rigidbody::kNoSlot) return rb;
        }
    }
    return nullptr;
}

// ----- 4. Rigidbodies ----------------------------------------------------------------------------

void PhysicsWorld::AddRigidbody(Rigidbody& rb) {
    if (rb.slot_ != Rigidbody::kNoSlot) return;
    rb.slot_ = static_cast<std::uint32_t>(rigidbodies_.size());
    rigidbodies_.push_back(&rb);
    ++bodiesVersion_;
    if (!rb.body_) {
        rb.body_ = std::make_unique<detail::PhysicsBody>();
        detail::PhysicsBody& body = *rb.body_;
        body.object = &rb.GetObject();
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, nullptr);
        body.body = std::make_unique<btRigidBody>(info);
        body.body->setUserPointer(&body);
        body.body->setUserIndex(detail::kBodyTag);
    }
    rb.body_->owner = rb.Id();
    rb.body_->dormant = rb.dormant_;
    rb.shapeDirty_ = true;
    anyCompoundDirty_ = true;
    // The solid colliders of its object join it; the colliders below now move with it.
    RefreshColliders(rb.GetObject());
    RebuildCompounds();
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rb) {
    if (rb.slot_ == Rigidbody::kNoSlot) return;
    Rigidbody* last = rigidbodies_.back();
    rigidbodies_[rb.slot_] = last;
    last->slot_ = rb.slot_;
    rigidbodies_.pop_back();
    rb.slot_ = Rigidbody::kNoSlot;
    rb.placed_.Clear();
    ++bodiesVersion_;
    RemoveFromBullet(*rb.body_);
    rb.body_->colliders.clear();
    rb.built_ = {};
    for (const auto& component : rb.GetObject().Components()) {
        auto* c = dynamic_cast<Collider*>(component.get());
        if (c && c->compound_ == &rb) c->compound_ = nullptr;
    }
    // Its colliders go back to being static, or to moving with a Rigidbody further up.
    RefreshColliders(rb.GetObject());
    RebuildCompounds();
}

void PhysicsWorld::SetDormant(Rigidbody& rb) {
    detail::PhysicsBody& body = *rb.body_;
    if (body.dormant == rb.dormant_) return;
    body.dormant = rb.dormant_;
    if (body.dormant) {
        RemoveFromBullet(body);
        return;
    }
    // It wakes where its object stands now, as if it had always been there: a kinematic body
    // must not sweep from where it fell asleep, shoving all on the way.
    const Transform& t = rb.GetTransform();
    const btTransform placement = detail::Placement(t.Position(), t.Rotation(), rb.centerOfMass_);
    body.body->setWorldTransform(placement);
    body.body->setInterpolationWorldTransform(placement);
    rb.writtenPosition_ = t.Position();
    rb.writtenRotation_ = t.Rotation();
    rb.placed_.Take(t);
    AddToBullet(body);
}

void PhysicsWorld::ReleaseRigidbody(Rigidbody& rb) {
    RemoveRigidbody(rb);
    rb.body_.reset();
}

void PhysicsWorld::RebuildCompounds() {
    if (!anyCompoundDirty_) return;
    anyCompoundDirty_ = false;
    for (Rigidbody* rb : rigidbodies_) {
        if (rb->shapeDirty_) RefreshCompoundOf(*rb);
    }
}

void PhysicsWorld::RefreshCompoundOf(Rigidbody& rb) {
    rb.shapeDirty_ = false;
    detail::PhysicsBody& body = *rb.body_;
    body.colliders.clear();
    for (const auto& component : rb.GetObject().Components()) {
        auto* c = dynamic_cast<Collider*>(component.get());
        if (c && c->compound_ == &rb) body.colliders.push_back(c);
    }

    // The mass spreads over the shapes by volume; the body's frame sits at their common centre,
    // because Bullet turns a body about the origin of its shape.
    Vector3 centerOfMass{0.0f};
    if (body.colliders.size() == 1) {
        centerOfMass = body.colliders.front()->built_.offset;
    } else if (!body.colliders.empty()) {
        float total = 0.0f;
        for (const Collider* c : body.colliders) {
            const float volume = detail::Volume(c->built_);
            centerOfMass += volume * c->built_.offset;
            total += volume;
        }
        if (total > 0.0f) centerOfMass /= total;
    }

    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    if (body.colliders.size() == 1) {
        shape = detail::MakeShape(body.colliders.front()->built_);
    } else {
        // Several shapes, or none (a body with only triggers, which falls but touches nothing).
        auto compound =
            std::make_unique<btCompoundShape>(true, static_cast<int>(body.colliders.size()));
        for (const Collider* c : body.colliders) {
            parts.push_back(detail::MakeShape(c->built_));
            const btTransform local(btQuaternion::getIdentity(),
                                    detail::ToBullet(c->built_.offset - centerOfMass));
            compound->addChildShape(local, parts.back().get());
        }
        shape = std::move(compound);
    }
    RemoveFromBullet(body);
    body.body->setCollisionShape(shape.get());
    body.shape = std::move(shape);
    body.parts = std::move(parts);
    body.compound = body.colliders.size() != 1;
    rb.centerOfMass_ = centerOfMass;
    rb.built_ = {};  // the inertia depends on the shape: settings are applied afresh
    ApplySettings(rb);
}

void PhysicsWorld::ApplySettings(Rigidbody& rb) {
    // Values Bullet cannot use are replaced first, so that a bad one (from data) is taken in,
    // and warned about, once rather than at every step.
    const bool massUsable = rb.isKinematic || rb.mass >= kMinMass;
    const Rigidbody::Settings wanted{massUsable ? rb.mass : kMinMass, rb.isKinematic, rb.useGravity,
                                     rb.drag > 0.0f ? rb.drag : 0.0f,
                                     rb.angularDrag > 0.0f ? rb.angularDrag : 0.0f};
    detail::PhysicsBody& body = *rb.body_;
    if (wanted == rb.built_ && (body.inWorld || body.dormant)) return;
    if (!body.shape) return;  // its shape comes with the first RefreshCompoundOf
    if (!massUsable && rb.built_.mass != wanted.mass) {
        Log::Warning(
            fmt::format("Rigidbody on \"{}\" has mass {}; a dynamic body needs a mass "
                        "above 0, using {}",
                        rb.GetObject().Path(), rb.mass, kMinMass));
    }
    RemoveFromBullet(body);
    btRigidBody& b = *body.body;
    body.motion = wanted.isKinematic ? detail::Motion::Kinematic : detail::Motion::Dynamic;
    body.simulated = !wanted.isKinematic;
    if (wanted.isKinematic) {
        b.setMassProps(0.0f, btVector3(0, 0, 0));
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        body.shape->calculateLocalInertia(wanted.mass, inertia);
        b.setMassProps(wanted.mass, inertia);
    }
    b.updateInertiaTensor();
    const int flags = b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    b.setFlags(wanted.useGravity ? flags : flags | BT_DISABLE_WORLD_GRAVITY);
    // Bullet scales velocities by (1 - damping)^seconds; this gives e^(-drag · seconds).
    b.setDamping(1.0f - std::exp(-wanted.drag), 1.0f - std::exp(-wanted.angularDrag));
    const Transform& t = rb.GetTransform();
    const btTransform placement = detail::Placement(t.Position(), t.Rotation(), rb.centerOfMass_);
    b.setWorldTransform(placement);
    b.setInterpolationWorldTransform(placement);
    rb.writtenPosition_ = t.Position();
    rb.writtenRotation_ = t.Rotation();
    rb.placed_.Take(t);
    if (rb.slot_ != Rigidbody::kNoSlot) AddToBullet(body);
    b.setGravity(wanted.useGravity ? bullet_->world.getGravity() : btVector3(0, 0, 0));
    rb.built_ = wanted;
}

void PhysicsWorld::TakePlacement(Rigidbody& rb) {
    detail::PhysicsBody& body = *rb.body_;
    if (!body.inWorld) return;
    // Bullet keeps one friction per body; a compound one takes its slipperiest part's.
    if (!body.colliders.empty()) {
        float friction = UsableFriction(body.colliders.front()->friction);
        for (const Collider* c : body.colliders)
            friction = std::min(friction, UsableFriction(c->friction));
        body.body->setFriction(friction);
    }
    const Transform& t = rb.GetTransform();
    if (rb.placed_.Matches(t)) return;
    rb.placed_.Take(t);
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    if (!body.simulated) {
        // Bullet works out the kinematic body's velocity from this move, so it shoves.
        MoveBody(body, detail::Placement(position, rotation, rb.centerOfMass_));
        return;
    }
    if (position == rb.writtenPosition_ && rotation == rb.writtenRotation_) return;
    // Code moved a dynamic body: teleport it, keeping its velocity.
    const btTransform placement = detail::Placement(position, rotation, rb.centerOfMass_);
    body.body->setInterpolationWorldTransform(placement);
    MoveBody(body, placement);
    rb.writtenPosition_ = position;
    rb.writtenRotation_ = rotation;
}

}  // namespace engine
