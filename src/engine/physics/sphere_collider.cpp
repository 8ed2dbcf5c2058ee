/*
 * Turns the collider's radius and center into a sphere description at world scale, and registers
 * its fields.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider_fields.h"

namespace engine {

detail::ShapeDesc SphereCollider::Describe(const Vector3& worldScale) const {
    const Vector3 s = glm::abs(worldScale);
    detail::ShapeDesc shape;
    shape.kind = detail::ShapeKind::Sphere;
    shape.radius = std::max(std::abs(radius) * std::max({s.x, s.y, s.z}), detail::kMinShapeExtent);
    // Uses the signed scale, unlike the radius, so a negative scale mirrors the centre: x of 1 at
    // scale -2 gives -2.
    shape.offset = center * worldScale;
    return shape;
}

HS_REGISTER_TYPE(SphereCollider) {
    detail::DescribeColliderFields(type);
    type.Field("radius", &SphereCollider::radius);
}

}  // namespace engine
