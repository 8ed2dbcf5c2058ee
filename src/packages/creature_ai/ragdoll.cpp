#include "packages/creature_ai/ragdoll.h"

#include <array>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/model_renderer.h"

namespace creature_ai {

namespace {

using engine::Vector3;

constexpr float kPi = 3.14159265f;

enum class Shape { Box, Sphere, Capsule };

// The parts of a 1.8 m figure standing with its feet at the origin, facing +z. Sizes: a box's
// half extents; a sphere's radius in x; a capsule's radius in x and its whole length in y.
struct PartDef {
    Shape shape;
    Vector3 size;
    Vector3 center;
    float mass;  // kilograms; they add up to Ragdoll::kTotalMass
};

enum PartIndex {
    kTorso,
    kHead,
    kUpperArmLeft,
    kForearmLeft,
    kUpperArmRight,
    kForearmRight,
    kThighLeft,
    kShinLeft,
    kThighRight,
    kShinRight,
    kPartCount
};

constexpr std::array<PartDef, kPartCount> kParts{{
    {Shape::Box, {0.19f, 0.30f, 0.12f}, {0.0f, 1.19f, 0.0f}, 22.0f},
    {Shape::Sphere, {0.12f, 0.0f, 0.0f}, {0.0f, 1.64f, 0.0f}, 5.0f},
    {Shape::Capsule, {0.055f, 0.33f, 0.0f}, {-0.26f, 1.275f, 0.0f}, 3.0f},
    {Shape::Capsule, {0.045f, 0.30f, 0.0f}, {-0.26f, 0.96f, 0.0f}, 2.0f},
    {Shape::Capsule, {0.055f, 0.33f, 0.0f}, {0.26f, 1.275f, 0.0f}, 3.0f},
    {Shape::Capsule, {0.045f, 0.30f, 0.0f}, {0.26f, 0.96f, 0.0f}, 2.0f},
    {Shape::Capsule, {0.08f, 0.42f, 0.0f}, {-0.10f, 0.68f, 0.0f}, 7.0f},
    {Shape::Capsule, {0.06f, 0.45f, 0.0f}, {-0.10f, 0.245f, 0.0f}, 4.5f},
    {Shape::Capsule, {0.08f, 0.42f, 0.0f}, {0.10f, 0.68f, 0.0f}, 7.0f},
    {Shape::Capsule, {0.06f, 0.45f, 0.0f}, {0.10f, 0.245f, 0.0f}, 4.5f},
}};

// Cone-twist joints turn about their frame's x axis, which points along the child bone: down
// for the limbs, up for the head. Hinges turn about their frame's z axis, which is the body's
// left-right axis for elbows and knees.
enum class Joint { ConeUp, ConeDown, Hinge };

struct JointDef {
    PartIndex parent, child;
    Joint kind;
    Vector3 pivot;
    // Cone: the two swing spans and the twist span. Hinge: the lowest and highest angle.
    float limits[3];
};

constexpr std::array<JointDef, 9> kJoints{{
    {kTorso, kHead, Joint::ConeUp, {0.0f, 1.505f, 0.0f}, {kPi / 4, kPi / 4, kPi / 3}},
    {kTorso, kUpperArmLeft, Joint::ConeDown, {-0.26f, 1.44f, 0.0f}, {kPi / 2, kPi / 2, kPi / 4}},
    {kUpperArmLeft, kForearmLeft, Joint::Hinge, {-0.26f, 1.11f, 0.0f}, {-0.05f, 2.4f, 0.0f}},
    {kTorso, kUpperArmRight, Joint::ConeDown, {0.26f, 1.44f, 0.0f}, {kPi / 2, kPi / 2, kPi / 4}},
    {kUpperArmRight, kForearmRight, Joint::Hinge, {0.26f, 1.11f, 0.0f}, {-0.05f, 2.4f, 0.0f}},
    {kTorso, kThighLeft, Joint::ConeDown, {-0.10f, 0.89f, 0.0f}, {kPi / 3, kPi / 4, kPi / 8}},
    {kThighLeft, kShinLeft, Joint::Hinge, {-0.10f, 0.47f, 0.0f}, {-2.4f, 0.05f, 0.0f}},
    {kTorso, kThighRight, Joint::ConeDown, {0.10f, 0.89f, 0.0f}, {kPi / 3, kPi / 4, kPi / 8}},
    {kThighRight, kShinRight, Joint::Hinge, {0.10f, 0.47f, 0.0f}, {-2.4f, 0.05f, 0.0f}},
}};

// How each part swings loose from the rest of the body when it is flung, as shares of the
// fling's speed: across the body (towards the part's own side), up, and along the blow. A car's
// bumper takes the legs with it while the arms fly up and out; the two sides differ, so that a
// body does not fly as its own mirror image. The shares are taken relative to the whole body,
// which keeps the fling's speed and momentum.
struct Swing {
    float outwards, up, along;
};

constexpr std::array<Swing, kPartCount> kSwings{{
    {0.0f, 0.0f, 0.0f},
    {0.0f, 0.05f, -0.05f},
    {0.30f, 0.35f, -0.15f},
    {0.45f, 0.50f, -0.25f},
    {0.25f, 0.45f, -0.05f},
    {0.35f, 0.65f, -0.10f},
    {0.10f, 0.0f, 0.25f},
    {0.15f, 0.05f, 0.40f},
    {0.05f, 0.0f, 0.05f},
    {0.10f, 0.0f, 0.10f},
}};

// The limp set's collision group and what it meets: static scenery and the kinematic bodies of
// the standing creatures (which Bullet files as static), and other limp sets; not the car, its
// wheels' rays, triggers or the solid sets.
constexpr int kLimpGroup = btBroadphaseProxy::CharacterFilter;
constexpr int kLimpMask = btBroadphaseProxy::StaticFilter | btBroadphaseProxy::CharacterFilter;

btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBullet(const engine::Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
engine::Quaternion FromBullet(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

std::unique_ptr<btCollisionShape> MakeShape(const PartDef& def, float scale) {
    switch (def.shape) {
        case Shape::Box:
            return std::make_unique<btBoxShape>(ToBullet(def.size * scale));
        case Shape::Sphere:
            return std::make_unique<btSphereShape>(def.size.x * scale);
        case Shape::Capsule: {
            // Bullet's capsule height is the length between the centres of its caps.
            const float radius = def.size.x * scale;
            return std::make_unique<btCapsuleShape>(radius, def.size.y * scale - 2.0f * radius);
        }
    }
    return nullptr;
}

// The joint's frame in the object's frame (the figure's parts stand unturned in it).
btTransform JointFrame(const JointDef& def, float scale) {
    btQuaternion turn = btQuaternion::getIdentity();
    switch (def.kind) {
        case Joint::ConeUp:
            turn = btQuaternion(btVector3(0, 0, 1), kPi / 2);  // x onto +y
            break;
        case Joint::ConeDown:
            turn = btQuaternion(btVector3(0, 0, 1), -kPi / 2);  // x onto -y
            break;
        case Joint::Hinge:
            turn = btQuaternion(btVector3(0, 1, 0), kPi / 2);  // z onto +x
            break;
    }
    return btTransform(turn, ToBullet(def.pivot * scale));
}

// The object's uniform size: the length of its vertical axis in the world.
float VerticalScale(const engine::Transform& transform) {
    return glm::length(glm::vec3(transform.LocalToWorldMatrix()[1]));
}

}  // namespace

constexpr std::array<const char*, kPartCount> kPartNames = {
    "Torso",    "Head",   "UpperArmL", "ForearmL", "UpperArmR",
    "ForearmR", "ThighL", "ShinL",     "ThighR",   "ShinR"};

struct Ragdoll::Part {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    float mass = 0.0f;
    // The figure's node this body carries, and where the node sits in the body's frame.
    engine::Ref<engine::SceneObject> node;
    btTransform nodeInBody = btTransform::getIdentity();
};

const char* Ragdoll::PartName(std::size_t index) {
    return index < kPartNames.size() ? kPartNames[index] : "";
}

std::size_t Ragdoll::CarriedParts() const {
    std::size_t carried = 0;
    for (const auto& part : limp_.parts)
        carried += part->node ? 1 : 0;
    return carried;
}

void Ragdoll::TakeFigure() {
    auto* figure = GetObject().GetComponentInChildren<engine::ModelRenderer>(true);
    if (!figure || !figure->GetModel()) return;
    // The bodies stand in the rest pose; so must the parts they take on.
    figure->ResetPose();
    for (std::size_t i = 0; i < limp_.parts.size(); ++i) {
        engine::Transform* node = figure->Node(kPartNames[i]);
        if (!node) continue;
        btTransform body;
        limp_.parts[i]->motion->getWorldTransform(body);
        const btTransform world(ToBullet(node->Rotation()), ToBullet(node->Position()));
        limp_.parts[i]->node = &node->Object();
        limp_.parts[i]->nodeInBody = body.inverse() * world;
    }
}

void Ragdoll::CarryFigure() {
    // Parts come torso first and parents before their children, so each node is placed after
    // the node it hangs from.
    for (const auto& part : limp_.parts) {
        engine::SceneObject* node = part->node.Get();
        if (!node) continue;
        btTransform body;
        part->motion->getWorldTransform(body);
        const btTransform world = body * part->nodeInBody;
        node->transform.SetPositionAndRotation(FromBullet(world.getOrigin()),
                                               FromBullet(world.getRotation()));
    }
}

Ragdoll::Ragdoll() = default;

Ragdoll::~Ragdoll() {
    Release();
}

// The solid set, as the game's play has always met it: Bullet's ragdoll demo values, in every
// collision group. The limp set turns and swings freely until it lands (little angular
// damping), and meets only the scenery, the standing creatures and other limp sets.
void Ragdoll::MakeSet(BodySet& set, bool limp, btDiscreteDynamicsWorld& dynamics,
                      const btTransform& object) {
    for (const PartDef& def : kParts) {
        auto part = std::make_unique<Part>();
        part->shape = MakeShape(def, scale_);
        part->mass = def.mass;
        btVector3 inertia(0, 0, 0);
        part->shape->calculateLocalInertia(def.mass, inertia);
        const btTransform placed =
            object * btTransform(btQuaternion::getIdentity(), ToBullet(def.center * scale_));
        part->motion = std::make_unique<btDefaultMotionState>(placed);
        btRigidBody::btRigidBodyConstructionInfo info(def.mass, part->motion.get(),
                                                      part->shape.get(), inertia);
        info.m_linearDamping = 0.05f;
        info.m_angularDamping = limp ? kLimpAngularDamping : 0.85f;
        info.m_friction = 0.8f;
        part->body = std::make_unique<btRigidBody>(info);
        part->body->setDeactivationTime(0.8f);
        part->body->setSleepingThresholds(1.6f, 2.5f);
        // Thin limbs thrown hard must not pass through the floor between two steps.
        const float thinnest =
            def.shape == Shape::Box ? std::min({def.size.x, def.size.y, def.size.z}) : def.size.x;
        part->body->setCcdMotionThreshold(thinnest * scale_);
        part->body->setCcdSweptSphereRadius(0.8f * thinnest * scale_);
        if (limp) {
            dynamics.addRigidBody(part->body.get(), kLimpGroup, kLimpMask);
        } else {
            dynamics.addRigidBody(part->body.get());
        }
        set.parts.push_back(std::move(part));
    }
    for (const JointDef& def : kJoints) {
        btRigidBody& parent = *set.parts[def.parent]->body;
        btRigidBody& child = *set.parts[def.child]->body;
        const btTransform frame = JointFrame(def, scale_);
        const btTransform inParent =
            btTransform(btQuaternion::getIdentity(), ToBullet(kParts[def.parent].center * scale_))
                .inverse() *
            frame;
        const btTransform inChild =
            btTransform(btQuaternion::getIdentity(), ToBullet(kParts[def.child].center * scale_))
                .inverse() *
            frame;
        std::unique_ptr<btTypedConstraint> joint;
        if (def.kind == Joint::Hinge) {
            auto hinge = std::make_unique<btHingeConstraint>(parent, child, inParent, inChild);
            hinge->setLimit(def.limits[0], def.limits[1]);
            joint = std::move(hinge);
        } else {
            auto cone = std::make_unique<btConeTwistConstraint>(parent, child, inParent, inChild);
            cone->setLimit(def.limits[0], def.limits[1], def.limits[2]);
            joint = std::move(cone);
        }
        // Joined parts overlap at their joint; they must not push each other apart.
        dynamics.addConstraint(joint.get(), /*disableCollisionsBetweenLinkedBodies=*/true);
        set.joints.push_back(std::move(joint));
    }
}

bool Ragdoll::Build() {
    if (IsBuilt()) return true;
    engine::PhysicsWorld* physics = WorldServices().Find<engine::PhysicsWorld>();
    if (!physics) {
        engine::Log::Warning(
            fmt::format("ragdoll of \"{}\": no physics world runs", GetObject().Name()));
        return false;
    }
    StandDownOwnColliders();

    const engine::Transform& transform = GetTransform();
    scale_ = VerticalScale(transform);
    if (!(scale_ > 1e-3f)) scale_ = 1.0f;
    const btTransform object(ToBullet(transform.Rotation()), ToBullet(transform.Position()));
    btDiscreteDynamicsWorld& dynamics = physics->Dynamics();
    // The solid set first, so that the world meets it just as it did before there was a limp one.
    MakeSet(solid_, /*limp=*/false, dynamics, object);
    MakeSet(limp_, /*limp=*/true, dynamics, object);
    physics_ = physics;
    objectInTorso_ = -kParts[kTorso].center * scale_;
    groundHeight_ = transform.Position().y;
    shadow_ = GetObject().GetComponent<engine::BlobShadow>();
    TakeFigure();
    LayShadow();
    return true;
}

void Ragdoll::StandDownOwnColliders() {
    // The living creature's own solid shapes would sit inside the new bodies and shove them.
    std::vector<engine::Collider*> colliders;
    GetObject().GetComponentsInChildren(colliders, /*includeInactive=*/true);
    for (engine::Collider* collider : colliders) {
        if (!collider->IsTrigger()) collider->SetEnabled(false);
    }
    if (auto* body = GetObject().GetComponent<engine::Rigidbody>()) body->SetEnabled(false);
}

void Ragdoll::Fling(const engine::Vector3& direction, int ragdollForce) {
    if (!IsBuilt() || ragdollForce <= 0 || glm::length(direction) < 1e-6f) return;
    const float impulse = static_cast<float>(ragdollForce) * kImpulsePerForceUnit;
    const Vector3 unit = glm::normalize(direction);
    // The solid set flies off as one piece, shared among its parts by their mass.
    for (const auto& part : solid_.parts) {
        part->body->activate(true);
        part->body->applyCentralImpulse(ToBullet(unit * (impulse * part->mass / kTotalMass)));
    }
    // The limp set that the player sees keeps the same speed and momentum, but tumbles.
    const float speed = impulse / kTotalMass;
    const auto& limp = limp_.parts;

    // The body's own axes: across it (its left-right, as it stood) and the blow along the ground.
    btTransform torso;
    limp[kTorso]->motion->getWorldTransform(torso);
    const Vector3 across = glm::normalize(FromBullet(torso.getBasis() * btVector3(1, 0, 0)));
    Vector3 along(unit.x, 0.0f, unit.z);
    // Straight up there is no blow along the ground to turn about: the body rises unturned.
    const bool sideways = glm::length(along) > 1e-3f;
    along = sideways ? glm::normalize(along) : glm::normalize(glm::cross(across, engine::kUp));
    // Head over heels: the legs go with the blow and the head falls back against it.
    const Vector3 spin =
        sideways ? glm::cross(along, engine::kUp) * (kFlingSpin * speed) : Vector3(0.0f);

    const Vector3 centre = CenterOfMass();
    std::array<Vector3, kPartCount> swings{};
    Vector3 meanSwing(0.0f);
    for (std::size_t i = 0; i < limp.size(); ++i) {
        const Swing& s = kSwings[i];
        const float side = kParts[i].center.x < 0.0f   ? -1.0f
                           : kParts[i].center.x > 0.0f ? 1.0f
                                                       : 0.0f;
        swings[i] = (across * (s.outwards * side) + engine::kUp * s.up + along * s.along) * speed;
        meanSwing += swings[i] * (limp[i]->mass / kTotalMass);
    }
    for (std::size_t i = 0; i < limp.size(); ++i) {
        btRigidBody& body = *limp[i]->body;
        btTransform placed;
        limp[i]->motion->getWorldTransform(placed);
        const Vector3 fromCentre = FromBullet(placed.getOrigin()) - centre;
        const Vector3 change = unit * speed + glm::cross(spin, fromCentre) + swings[i] - meanSwing;
        body.activate(true);
        body.setLinearVelocity(body.getLinearVelocity() + ToBullet(change));
        body.setAngularVelocity(body.getAngularVelocity() + ToBullet(spin));
    }
}

engine::Vector3 Ragdoll::FlingDirection(const engine::Transform& creature,
                                        std::optional<engine::Vector3> blowFrom) {
    Vector3 away(0.0f);
    if (blowFrom) away = creature.Position() - *blowFrom;
    away.y = 0.0f;
    if (glm::length(away) < 1e-3f) {
        away = -creature.Forward();
        away.y = 0.0f;
    }
    if (glm::length(away) < 1e-3f) return engine::kUp;
    return glm::normalize(glm::normalize(away) + engine::kUp * kFlingLift);
}

btRigidBody& Ragdoll::Body(std::size_t index) const {
    return *limp_.parts.at(index)->body;
}

btRigidBody& Ragdoll::SolidBody(std::size_t index) const {
    return *solid_.parts.at(index)->body;
}

namespace {

// The mass-weighted mean of the parts' centres and of their velocities, as the physics steps
// have them.
template <typename Parts>
void Bulk(const Parts& parts, btVector3& centre, btVector3& velocity) {
    centre.setZero();
    velocity.setZero();
    btScalar mass = 0;
    for (const auto& part : parts) {
        centre += part->body->getCenterOfMassPosition() * part->mass;
        velocity += part->body->getLinearVelocity() * part->mass;
        mass += part->mass;
    }
    if (mass > 0) {
        centre /= mass;
        velocity /= mass;
    }
}

}  // namespace

engine::Vector3 Ragdoll::CenterOfMass() const {
    Vector3 sum(0.0f);
    float mass = 0.0f;
    for (const auto& part : limp_.parts) {
        btTransform placed;
        part->motion->getWorldTransform(placed);
        sum += FromBullet(placed.getOrigin()) * part->mass;
        mass += part->mass;
    }
    return mass > 0.0f ? sum / mass : GetTransform().Position();
}

void Ragdoll::FollowSolid() {
    // Along the ground only: the two sets fall alike, and each lands on the ground by itself.
    btVector3 solidCentre, solidVelocity, limpCentre, limpVelocity;
    Bulk(solid_.parts, solidCentre, solidVelocity);
    Bulk(limp_.parts, limpCentre, limpVelocity);
    btVector3 change = solidVelocity - limpVelocity + (solidCentre - limpCentre) * kFollowRate;
    change.setY(0);
    // Both at rest: let the limp set sleep.
    if (change.length2() < 1e-4f) return;
    for (const auto& part : limp_.parts) {
        part->body->activate(true);
        part->body->setLinearVelocity(part->body->getLinearVelocity() + change);
    }
}

void Ragdoll::LateUpdate() {
    if (!IsBuilt()) return;
    FollowSolid();
    // The object goes with the solid torso, as whatever the game hangs below it expects.
    btTransform torso;
    solid_.parts[kTorso]->motion->getWorldTransform(torso);
    const engine::Quaternion rotation = FromBullet(torso.getRotation());
    GetTransform().SetPositionAndRotation(FromBullet(torso.getOrigin()) + rotation * objectInTorso_,
                                          rotation);
    CarryFigure();
    LayShadow();
}

void Ragdoll::LayShadow() {
    engine::BlobShadow* shadow = shadow_.Get();
    if (!shadow) return;
    // On the ground the body stood on, under its middle, and long along the body as it lies:
    // the object's origin turns with the torso and may be a metre off to the side or up in the
    // air.
    Vector3 centre = CenterOfMass();
    centre.y = groundHeight_;
    btTransform torso;
    limp_.parts[kTorso]->motion->getWorldTransform(torso);
    const Vector3 along = FromBullet(torso.getBasis() * btVector3(0, 1, 0));
    const float lying = glm::length(glm::vec2(along.x, along.z));
    shadow->PlaceAt(centre, along, 1.0f + (kLyingShadowStretch - 1.0f) * lying);
}

void Ragdoll::OnDestroy() {
    Release();
}

void Ragdoll::Release() {
    if (engine::BlobShadow* shadow = shadow_.Get()) shadow->FollowObject();
    shadow_ = nullptr;
    // A physics world that has gone took its Bullet world with it; nothing is left to take out.
    if (physics_ && physics_ == WorldServices().Find<engine::PhysicsWorld>()) {
        btDiscreteDynamicsWorld& dynamics = physics_->Dynamics();
        for (BodySet* set : {&solid_, &limp_}) {
            for (const auto& joint : set->joints)
                dynamics.removeConstraint(joint.get());
            for (const auto& part : set->parts)
                dynamics.removeRigidBody(part->body.get());
        }
    }
    for (BodySet* set : {&solid_, &limp_}) {
        set->joints.clear();
        set->parts.clear();
    }
    physics_ = nullptr;
}

HS_REGISTER_TYPE(Ragdoll) {}

}  // namespace creature_ai
