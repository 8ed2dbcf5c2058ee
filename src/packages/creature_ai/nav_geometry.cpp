#include "packages/creature_ai/nav_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace creature_ai {

namespace {

// Corner i has x from bit 0, y from bit 1 and z from bit 2 (0 = negative side).
// Recast takes a triangle for floor when cross(v1 - v0, v2 - v0) points up, so every face is
// wound to make that cross product point out of the box.
constexpr std::array<std::array<int, 3>, 12> kBoxTriangles{{
    {2, 7, 3},
    {2, 6, 7},  // +y (top)
    {0, 1, 5},
    {0, 5, 4},  // -y (bottom)
    {1, 3, 7},
    {1, 7, 5},  // +x
    {0, 6, 2},
    {0, 4, 6},  // -x
    {4, 5, 7},
    {4, 7, 6},  // +z
    {0, 3, 1},
    {0, 2, 3},  // -z
}};

}  // namespace

bool NavGeometry::AddBox(const glm::mat4& boxToWorld, const engine::Vector3& halfExtents) {
    std::array<engine::Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 local((i & 1) ? halfExtents.x : -halfExtents.x,
                              (i & 2) ? halfExtents.y : -halfExtents.y,
                              (i & 4) ? halfExtents.z : -halfExtents.z, 1.0f);
        corners[static_cast<std::size_t>(i)] = engine::Vector3(boxToWorld * local);
        for (int axis = 0; axis < 3; ++axis) {
            // Written so that a NaN fails it too.
            if (!(std::fabs(corners[static_cast<std::size_t>(i)][axis]) <= kMaxCoordinate)) {
                return false;
            }
        }
    }
    const int first = static_cast<int>(VertexCount());
    // A mirroring transform (a negative scale) turns the winding inside out; swap it back.
    const bool mirrored = glm::determinant(glm::mat3(boxToWorld)) < 0.0f;
    for (const engine::Vector3& corner : corners)
        vertices_.insert(vertices_.end(), {corner.x, corner.y, corner.z});
    for (const auto& t : kBoxTriangles) {
        if (mirrored) {
            indices_.insert(indices_.end(), {first + t[0], first + t[2], first + t[1]});
        } else {
            indices_.insert(indices_.end(), {first + t[0], first + t[1], first + t[2]});
        }
    }
    return true;
}

bool NavGeometry::AddBox(const engine::Vector3& center, const engine::Vector3& halfExtents) {
    return AddBox(glm::translate(glm::mat4(1.0f), center), halfExtents);
}

void NavGeometry::Clear() {
    vertices_.clear();
    indices_.clear();
}

void NavGeometry::Bounds(engine::Vector3& min, engine::Vector3& max) const {
    if (vertices_.empty()) {
        min = max = engine::Vector3(0.0f);
        return;
    }
    min = max = {vertices_[0], vertices_[1], vertices_[2]};
    for (std::size_t i = 0; i < vertices_.size(); i += 3) {
        const engine::Vector3 v{vertices_[i], vertices_[i + 1], vertices_[i + 2]};
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
}

}  // namespace creature_ai
