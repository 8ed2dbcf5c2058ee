#include "engine/render/frustum.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/constants.hpp>

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
    // Each plane is the clip space's w plus or minus one of its x, y and z (Gribb and
    // Hartmann), read off the matrix's rows.
    const glm::vec4 rowX(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 rowY(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 rowZ(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 rowW(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_ = {rowW + rowX, rowW - rowX, rowW + rowY, rowW - rowY, rowW + rowZ, rowW - rowZ};
    for (glm::vec4& plane : planes_) {
        const float length = glm::length(Vector3(plane));
        if (length > 0.0f) plane /= length;
    }
}

bool Frustum::MaySee(const Vector3& centre, float radius) const {
    for (const glm::vec4& plane : planes_) {
        if (glm::dot(Vector3(plane), centre) + plane.w < -radius) return false;
    }
    return true;
}

bool Frustum::MaySee(const Vector3& centre, float radius, const Vector3& sweep) const {
    // Along the segment the distance to a plane changes linearly: its nearer end decides.
    const Vector3 end = centre + sweep;
    for (const glm::vec4& plane : planes_) {
        const Vector3 normal(plane);
        const float nearest = std::max(glm::dot(normal, centre), glm::dot(normal, end)) + plane.w;
        if (nearest < -radius) return false;
    }
    return true;
}

bool Frustum::MaySeeDirection(const Vector3& direction, float angle) const {
    if (angle >= glm::half_pi<float>()) return true;
    // A plane's normal is unit length: its dot product with a direction is the sine of the
    // angle by which that direction leans into the plane's inside.
    const float lean = -std::sin(angle);
    for (std::size_t i = 0; i < 5; ++i) {
        if (glm::dot(Vector3(planes_[i]), direction) < lean) return false;
    }
    return true;
}

}  // namespace engine
