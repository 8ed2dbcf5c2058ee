/*
 * Turns a box's size and centre into the shape description the physics world builds from, and
 * registers its editable fields.
 */
#include "engine/physics/box_collider.h"

#include <glm/common.hpp>

#include "engine/physics/collider_fields.h"

namespace engine {

detail::ShapeDesc BoxCollider::Describe(const Vector3& worldScale) const {
    detail::ShapeDesc shape;
    shape.kind = detail::ShapeKind::Box;
    // A mirrored scale still gives positive extents: size 2 at scale -3 gives 3.
    shape.halfExtents =
        glm::max(glm::abs(size * worldScale) * 0.5f, Vector3(detail::kMinShapeExtent));
    shape.offset = center * worldScale;
    return shape;
}

HS_REGISTER_TYPE(BoxCollider) {
    detail::DescribeColliderFields(type);
    type.Field("size", &BoxCollider::size);
}

}  // namespace engine
