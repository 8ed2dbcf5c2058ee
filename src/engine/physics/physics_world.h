#pragma once
// The physics world: Bullet's dynamics world with every enabled collider and Rigidbody in it,
// stepped by the Engine after each fixed step's FixedUpdate calls (50 Hz of scaled time, none
// while the time scale is 0). Game code reaches it through Service<engine::PhysicsWorld>().
//
//   engine::RaycastHit hit;
//   if (Service<engine::PhysicsWorld>().Raycast(eye, forward, 50.0f, hit, 1u << kGroundLayer)) ...;
//
// Each Step:
//   1. takes in what code changed: fields, scales, and the transforms of static and kinematic
//      colliders (and of dynamic bodies that code teleported);
//   2. steps Bullet once by dt;
//   3. writes each dynamic body's placement to its object's transform;
//   4. reports trigger entries: OnTriggerEnter to every enabled component of both objects, once
//      per pair each time it begins to overlap (exact shapes, not bounding boxes), the trigger's
//      object first. A pair needs a trigger and at most one static collider.
//
// Raycasts see the world as the last step (or SyncTransforms) left it. A layer's bit in a mask
// is 1 << the object's layer (layers 0 to 31; an object on another layer is only hit by
// kAllLayers).
//
// A world's physics is one of its services: colliders and rigidbodies join the PhysicsWorld of
// the world they live in (and do nothing, saying so once, in a world without one). Objects that
// packages add to Dynamics() themselves collide with ours, but raycasts and triggers leave them
// out. Our triggers are in Bullet's SensorTrigger group with an empty mask, so Bullet's own ray
// tests (a vehicle's wheels) pass through them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/math.h"

class btDiscreteDynamicsWorld;
class btTransform;

namespace engine {

class Collider;
class Component;
class Rigidbody;
class SceneObject;
namespace detail {
struct PhysicsBody;
class TriggerTracker;
}  // namespace detail

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0.0f};    // where the ray met the collider's surface
    Vector3 normal{0.0f};   // the surface's outward normal there, unit length
    float distance = 0.0f;  // from the ray's origin to `point`
};

// Where another collider touched a body at the end of the last step.
struct Contact {
    Collider* collider = nullptr;  // the other side
    Vector3 point{0.0f};           // on the other side's surface
    Vector3 normal{0.0f};          // unit length, from the other side towards the body
};

// Whether raycasts hit trigger colliders.
enum class TriggerQuery { Ignore, Hit };

class PhysicsWorld {
public:
    static constexpr std::uint32_t kAllLayers = ~0u;
    // Rays longer than this (an "infinite" ray) are cut to it, so that Bullet's arithmetic
    // stays finite.
    static constexpr float kMaxRayDistance = 100000.0f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One physics step of `dt` seconds (see above). Nothing happens for dt <= 0.
    void Step(float dt);
    // Step 1 alone: brings the Bullet world up to date with the objects without simulating, for
    // a raycast that must see what code moved since the last step.
    void SyncTransforms();

    // The nearest collider along the ray from `origin` in `direction` (need not be unit length)
    // within `maxDistance`, on a layer in `layerMask`. False, with `hit` untouched, when there
    // is none or the direction is zero.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 RaycastHit& hit, std::uint32_t layerMask = kAllLayers,
                 TriggerQuery triggers = TriggerQuery::Ignore) const;

    // What touches `body` (a Rigidbody in the world, dynamic or kinematic) as the last step left
    // it: one contact per touching collider of ours (its deepest point), at most out.size() of
    // them, in no particular order. Returns how many it wrote; 0 for a body not in the world.
    // Triggers never touch. For the game's contact rules (a car that shoves what it drives into).
    std::size_t Contacts(const Rigidbody& body, std::span<Contact> out) const;

    // Metres per second squared; (0, -9.81, 0) to begin with.
    Vector3 Gravity() const;
    void SetGravity(const Vector3& gravity);

    // Bullet's world, for packages that add their own objects or actions (btRaycastVehicle).
    btDiscreteDynamicsWorld& Dynamics();

private:
    friend class Collider;
    friend class Rigidbody;
    struct Bullet;

    // The physics of the component's world; says once if there is none.
    static PhysicsWorld* For(const Component& component);

    // Called by the components as they are enabled, disabled and destroyed.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddRigidbody(Rigidbody& body);
    void RemoveRigidbody(Rigidbody& body);
    void ReleaseRigidbody(Rigidbody& body);
    void SetDormant(Rigidbody& body);

    // Makes a collider's Bullet side match its fields, its Rigidbody and its object's scale and
    // placement. A compound shape that needs rebuilding is only marked; RebuildCompounds builds.
    void RefreshCollider(Collider& collider);
    // The same for every collider on `object` and below it.
    void RefreshColliders(SceneObject& object);
    void RefreshCompoundOf(Rigidbody& body);
    void RebuildCompounds();
    void ApplySettings(Rigidbody& body);
    void TakePlacement(Rigidbody& body);
    void WriteBack();

    void AddToBullet(detail::PhysicsBody& body);
    void MoveBody(detail::PhysicsBody& body, const btTransform& placement);
    void RemoveFromBullet(detail::PhysicsBody& body);
    Rigidbody* FindAttachedRigidbody(const SceneObject& object) const;

    std::unique_ptr<Bullet> bullet_;
    std::unique_ptr<detail::TriggerTracker> triggers_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> rigidbodies_;
    // Goes up whenever a Rigidbody joins or leaves, or changes how it moves: the colliders'
    // remembered attached bodies are then looked up afresh. Starts above a collider's 0.
    std::uint64_t bodiesVersion_ = 1;
    bool anyCompoundDirty_ = false;
};

// The bit of `layer` in a layer mask; 0 for a layer outside 0 to 31.
constexpr std::uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

}  // namespace engine
