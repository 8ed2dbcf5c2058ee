#pragma once
// What a collider's shape is in physics terms, after its object's scale has been applied: the
// colliders describe themselves this way, and the physics world builds (and rebuilds, when a
// description changes) the Bullet shape from it. Internal to the physics module.

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class Transform;

namespace detail {

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vector3 halfExtents{0.5f};  // box, in metres
    float radius = 0.5f;        // sphere and capsule
    float height = 0.0f;        // capsule: between the centres of its two caps
    int axis = 1;               // capsule: 0 x, 1 y, 2 z
    // Where the shape's centre sits in its object's frame (the object's rotation, no scale).
    Vector3 offset{0.0f};

    friend bool operator==(const ShapeDesc&, const ShapeDesc&) = default;
};

// Shapes never shrink below this, so that a zero size or scale still gives Bullet a valid shape.
inline constexpr float kMinShapeExtent = 1e-4f;

// The object's scale in the world: its local scales multiplied up the chain of parents, each
// axis on its own (a rotated parent's non-uniform scale is approximated, as engines do).
Vector3 WorldScale(const Transform& transform);

// The volume of a shape in cubic metres; a Rigidbody spreads its mass over its shapes by volume.
float Volume(const ShapeDesc& shape);

}  // namespace detail
}  // namespace engine
