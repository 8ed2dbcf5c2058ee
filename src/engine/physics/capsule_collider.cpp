/*
 * Describes a capsule from its editable radius, height and direction for the physics world, and
 * registers those fields.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider_fields.h"

namespace engine {

detail::ShapeDesc CapsuleCollider::Describe(const Vector3& worldScale) const {
    int axis = direction;
    if (axis < 0 || axis > 2) {
        // Bad scene data: stand the capsule up rather than fail, and say so once (this runs at
        // every physics step).
        if (!warnedDirection_) {
            warnedDirection_ = true;
            Log::Warning(
                fmt::format("CapsuleCollider on \"{}\" has direction {}; 0 (x), 1 (y) "
                            "or 2 (z) expected, using 1",
                            GetObject().Path(), direction));
        }
        axis = 1;
    }
    const Vector3 s = glm::abs(worldScale);
    // The remainder picks the two axes across the capsule: for axis 2 they are 0 and 1.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    detail::ShapeDesc shape;
    shape.kind = detail::ShapeKind::Capsule;
    shape.axis = axis;
    shape.radius = std::max(std::abs(radius) * across, detail::kMinShapeExtent);
    // The described height leaves out the caps, as Bullet's capsules do: height 2 with radius 0.5
    // at unit scale leaves 1. The clamp to 0 keeps a short capsule from going negative.
    shape.height = std::max(std::abs(height) * s[axis] - 2.0f * shape.radius, 0.0f);
    shape.offset = center * worldScale;
    return shape;
}

HS_REGISTER_TYPE(CapsuleCollider) {
    detail::DescribeColliderFields(type);
    type.Field("radius", &CapsuleCollider::radius);
    type.Field("height", &CapsuleCollider::height);
    type.Field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
