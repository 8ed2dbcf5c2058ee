#pragma once
// The space a projection sees, as six planes, for leaving out what it cannot see before any of
// it reaches the GPU: the camera's view (a perspective) or the sun's box for the shadow map (an
// orthographic one) alike.
//
//   const engine::Frustum view(projection * viewMatrix);
//   if (view.MaySee(centre, radius)) ...   // a sphere around the object
//   if (view.MaySee(centre, radius, light * reach)) ...   // what its shadow may cover
//
// The test is conservative: a sphere near a corner outside two planes may still pass.

#include <array>

#include "engine/core/math.h"

namespace engine {

class Frustum {
public:
    Frustum() = default;
    // The planes of what `viewProjection` (world to GL clip space) maps into the clip cube.
    explicit Frustum(const glm::mat4& viewProjection);

    // False only when the sphere lies wholly outside.
    bool MaySee(const Vector3& centre, float radius) const;
    // The same for the sphere swept from `centre` to `centre + sweep`: false only when the
    // whole of that capsule lies outside, as a caster's shadow does when it misses the view.
    bool MaySee(const Vector3& centre, float radius, const Vector3& sweep) const;
    // For a perspective's view: whether any direction within `angle` radians of `direction`
    // (normalised) points into it from the eye, as the sun on the sky does. Such points lie
    // at infinity: only the sides and the near plane count, not the far one.
    bool MaySeeDirection(const Vector3& direction, float angle) const;

private:
    std::array<glm::vec4, 6> planes_{};  // inward normals: dot(n, p) + d >= 0 inside
};

}  // namespace engine
