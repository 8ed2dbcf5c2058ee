/*
 * Reduces a chain of local scales to one world scale, and a shape's dimensions to its volume.
 */
#include "engine/physics/shape_desc.h"

#include <numbers>

#include "engine/core/transform.h"

namespace engine::detail {

Vector3 WorldScale(const Transform& transform) {
    Vector3 scale = transform.LocalScale();
    for (const Transform* t = transform.Parent(); t; t = t->Parent()) {
        scale *= t->LocalScale();
    }
    return scale;
}

float Volume(const ShapeDesc& shape) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const float ball = 4.0f / 3.0f * kPi * shape.radius * shape.radius * shape.radius;
    switch (shape.kind) {
        case ShapeKind::Box:
            // Half extents double on each axis, hence the 8: the default 0.5 on all three gives 1.
            return 8.0f * shape.halfExtents.x * shape.halfExtents.y * shape.halfExtents.z;
        case ShapeKind::Sphere:
            return ball;
        case ShapeKind::Capsule:
            // The two caps make one ball, so height adds only the cylinder between them: radius 1
            // and height 2 give 4.19 + 6.28 = 10.47.
            return ball + kPi * shape.radius * shape.radius * shape.height;
    }
    return 0.0f;
}

}  // namespace engine::detail
