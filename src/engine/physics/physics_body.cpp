/*
 * Links Bullet's collision objects back to our colliders, filters their pairs and builds their
 * shapes. The broad phase filter finds both bodies with BodyOf and asks ShouldPair; contacts and
 * ray hits go through BodyOf to ColliderAt.
 */
#include "engine/physics/physics_body.h"

#include <algorithm>

namespace engine::detail {

Collider* PhysicsBody::ColliderAt(int part) const {
    // A plain shape has one collider, so the part number is ignored.
    if (!compound) return colliders.empty() ? nullptr : colliders.front();
    if (part < 0 || static_cast<std::size_t>(part) >= colliders.size()) return nullptr;
    return colliders[static_cast<std::size_t>(part)];
}

const PhysicsBody* BodyOf(const btCollisionObject* object) {
    // The tag is checked before the cast, since another object's user pointer may lead to
    // something else.
    if (!object || object->getUserIndex() != kBodyTag) return nullptr;
    return static_cast<const PhysicsBody*>(object->getUserPointer());
}

bool ShouldPair(const PhysicsBody& a, const PhysicsBody& b) {
    if (a.owner.Valid() && a.owner == b.owner) return false;
    if (a.motion == Motion::Static && b.motion == Motion::Static) return false;
    // Two static sides are already ruled out, so a trigger here meets something that moves, or
    // moves itself.
    if (a.trigger || b.trigger) return true;
    return a.simulated || b.simulated;
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& desc) {
    switch (desc.kind) {
        case ShapeKind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBullet(desc.halfExtents));
            // Bullet keeps its collision margin inside the box; a box thinner than twice the
            // margin would turn inside out, so thin boxes get a thinner margin.
            const float thinnest =
                std::min({desc.halfExtents.x, desc.halfExtents.y, desc.halfExtents.z});
            // A thinnest half extent of 0.02 caps the margin at 0.01.
            box->setMargin(std::min(box->getMargin(), 0.5f * thinnest));
            return box;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(desc.radius);
        case ShapeKind::Capsule:
            if (desc.axis == 0) return std::make_unique<btCapsuleShapeX>(desc.radius, desc.height);
            if (desc.axis == 2) return std::make_unique<btCapsuleShapeZ>(desc.radius, desc.height);
            return std::make_unique<btCapsuleShape>(desc.radius, desc.height);
    }
    return nullptr;
}

}  // namespace engine::detail
