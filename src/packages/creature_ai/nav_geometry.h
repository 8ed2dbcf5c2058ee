#pragma once
// The input of a navmesh build: a soup of world-space triangles. The navigation world fills it
// with the boxes of the scene's static colliders; benchmarks and tools fill it by hand.
//
//   creature_ai::NavGeometry geometry;
//   geometry.AddBox(glm::translate(glm::mat4(1.0f), {0, -0.5f, 0}), {50, 0.5f, 50});  // ground
//   geometry.AddBox(wall.transform.LocalToWorldMatrix(), {0.5f, 1, 5});
//
// Recast decides from each triangle's slope whether it can be walked on, so a box contributes
// its top as floor and its sides as walls, whatever its rotation.

#include <cstddef>
#include <vector>

#include "engine/core/math.h"

namespace creature_ai {

class NavGeometry {
public:
    // Metres: ten kilometres each way, far beyond any level, and small enough that the grid's
    // cells and spans (counted in ints and 16 bits by Recast) stay in range.
    static constexpr float kMaxCoordinate = 10000.0f;

    // A box of half-size `halfExtents` about the origin of `boxToWorld` (which may rotate, scale
    // and move it): 8 corners, 12 triangles wound so that their normals point out of the box.
    // False, with nothing added, when a corner is not a number or lies farther than
    // kMaxCoordinate from the origin on an axis: Recast's grid cannot hold it (the caller logs
    // which object it was).
    bool AddBox(const glm::mat4& boxToWorld, const engine::Vector3& halfExtents);
    // An axis-aligned box by its centre and half-size.
    bool AddBox(const engine::Vector3& center, const engine::Vector3& halfExtents);

    void Clear();
    bool Empty() const { return indices_.empty(); }
    std::size_t VertexCount() const { return vertices_.size() / 3; }
    std::size_t TriangleCount() const { return indices_.size() / 3; }
    // x, y, z per vertex and three vertex indices per triangle, the layout Recast reads.
    const std::vector<float>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    // The bounds of every vertex; both zero when the soup is empty.
    void Bounds(engine::Vector3& min, engine::Vector3& max) const;

private:
    std::vector<float> vertices_;
    std::vector<int> indices_;
};

}  // namespace creature_ai
