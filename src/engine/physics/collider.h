#pragma once
// The base of the colliders: the shape of an object for the physics world. An object with a
// collider and no Rigidbody is static (scenery, the ground); with a kinematic Rigidbody it is
// moved by code (creatures walking the navmesh); with a dynamic one physics moves it.
//
// A collider with `isTrigger` set is a trigger volume: nothing bounces off it, and when another
// collider enters it, every component of both objects gets OnTriggerEnter(the other collider).
// A pair of static colliders never reports.
//
// Which body a collider belongs to:
//   - with an enabled Rigidbody on its own object, a solid collider is part of that body (several
//     of them make one compound body);
//   - anything else (a trigger, a collider on a child of a moving body, plain scenery) is a
//     collision object of its own that follows its object's transform at every physics step.
//     It counts as moving with the nearest Rigidbody above it (AttachedRigidbody), so an attack
//     volume on a car is not static, but it is not pushed by what it hits: put the solid
//     colliders of a body on the body's own object.
// Shapes are scaled by their object's world scale and offset by `center`. Fields changed from
// code (size, radius, center, scale, isTrigger, friction) take effect at the next physics step.
//
// `friction` is how much the surface grips what slides on it (Bullet's rule: a contact grips with
// the product of the two sides' values). 0.5, Bullet's default, for ordinary scenery; a car's
// chassis wants little, so that it scrapes along a wall it meets at an angle instead of sticking
// to it. The colliders of one compound body share one value: the lowest among them. Values below
// 0 count as 0.
//
// A collider takes part while it is enabled on an active object, and leaves when disabled or
// destroyed.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/placement_stamp.h"
#include "engine/physics/shape_desc.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct PhysicsBody;
}

class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center{0.0f};   // offset of the shape from the object's position, in local space
    float friction = 0.5f;  // grip of the surface, 0 (ice) and up

    // Changing `isTrigger` from code after the collider started: call this so the physics world
    // picks it up.
    void SetTrigger(bool trigger);
    bool IsTrigger() const { return isTrigger; }

    // The Rigidbody this collider moves with: the nearest one on its object or a parent that
    // takes part in the physics world; nullptr for a static collider.
    Rigidbody* AttachedRigidbody() const;

    ~Collider() override;
    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider();
    // This collider's shape for an object whose world scale is `worldScale`.
    virtual detail::ShapeDesc Describe(const Vector3& worldScale) const = 0;

private:
    friend class PhysicsWorld;
    static constexpr std::uint32_t kNoSlot = ~0u;

    // Its own collision object, when it is not part of a Rigidbody's.
    std::unique_ptr<detail::PhysicsBody> body_;
    // The Rigidbody whose compound body holds this collider, when it is part of one.
    Rigidbody* compound_ = nullptr;
    detail::ShapeDesc built_;       // the shape that is in the physics world now
    std::uint32_t slot_ = kNoSlot;  // its place in the physics world's list; kNoSlot: not in
    // What the last refresh worked out from the object's chain of parents, good for as long as
    // `placed_` matches the chain and no Rigidbody has joined or left the world since
    // (`bodiesSeen_`): the attached Rigidbody, the world scale and, for a collision object of
    // its own, the placement that Bullet has.
    detail::PlacementStamp placed_;
    std::uint64_t bodiesSeen_ = 0;
    Rigidbody* attached_ = nullptr;
    Vector3 worldScale_{1.0f};
};

}  // namespace engine
