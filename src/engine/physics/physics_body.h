#pragma once
// One Bullet collision object of ours and what it stands for. Internal to the physics module.
//
// Every collision object the physics world adds is a btRigidBody (a static one for scenery), so
// that Bullet's own helpers that expect rigid bodies, such as btRaycastVehicle's ground rays,
// work on our colliders. Its user pointer leads back here; its user index carries kBodyTag so
// that objects that packages add to the same Bullet world are told apart from ours.

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/shape_desc.h"

namespace engine {

class Collider;
class SceneObject;

namespace detail {

// How the colliders of a body move, from the Rigidbody they belong to (none: static).
enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

inline constexpr int kBodyTag = 0x48534242;  // "HSBB"

struct PhysicsBody {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> parts;  // a compound shape's children
    // The collider behind each child of a compound shape, or the one collider of a plain shape.
    std::vector<Collider*> colliders;
    SceneObject* object = nullptr;  // whose layer the raycasts read
    ObjectId owner;                 // the Rigidbody its colliders move with; none when static
    Motion motion = Motion::Static;
    bool simulated = false;  // a dynamic Rigidbody's own body, which Bullet integrates
    bool trigger = false;
    bool compound = false;
    bool inWorld = false;
    bool dormant = false;  // its Rigidbody is dormant: kept out of Bullet until woken

    // The collider that a contact or ray hit on part `part` belongs to; nullptr if none.
    Collider* ColliderAt(int part) const;
};

// Ours, or nullptr for an object that a package added to the Bullet world.
const PhysicsBody* BodyOf(const btCollisionObject* object);

// Whether Bullet should look at this pair at all: contacts need a body that Bullet integrates,
// trigger overlaps need a trigger and at most one static side, and the colliders of one
// Rigidbody never meet each other.
bool ShouldPair(const PhysicsBody& a, const PhysicsBody& b);

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& desc);

inline btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
// The placement of a shape whose centre sits `offset` away from an object placed at
// (position, rotation), in the object's unscaled frame.
inline btTransform Placement(const Vector3& position, const Quaternion& rotation,
                             const Vector3& offset) {
    return btTransform(ToBullet(rotation), ToBullet(position + rotation * offset));
}

}  // namespace detail
}  // namespace engine
