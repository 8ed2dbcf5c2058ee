#pragma once
// The walkable area of a navmesh as a grid of square cells seen from above, for the horde's
// distance field and its moves: a cell is walkable when the mesh covers its centre, and then
// holds the height of the floor there. Where floors lie above each other the lowest counts.
// Since the navmesh keeps an agent's radius from walls and ledges, so do the centres of the
// walkable cells.
//
// Only the floor the horde shares counts: the largest set of cells joined to each other by steps
// to a side neighbour no higher than an agent climbs. Recast also finds floor where nothing walks
// up to it, on the top of a thick wall or a wide crate, and such a strip, cut off from the arena
// by the cells beside the wall, would hold creatures (and a goal) that the arena's field never
// reaches; the grid leaves it out.
//
//   creature_ai::WalkableGrid grid;
//   grid.Build(mesh, boundsMin, boundsMax);          // the mesh's scenery's bounds
//   int cell = grid.CellAt(position);                // -1 outside the grid
//   if (cell >= 0 && grid.IsWalkable(cell)) ... grid.Height(cell) ...
//
// Cells are numbered row by row: x + z * Width(). Built once with the navmesh; reading it
// allocates nothing.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace creature_ai {

class NavMesh;

class WalkableGrid {
public:
    // Metres; a scene so wide that the grid would pass kMaxCellsPerSide is given larger cells.
    static constexpr float kCellSize = 0.5f;
    static constexpr int kMaxCellsPerSide = 1024;
    // Changes whenever Build makes a different grid of the same mesh, so that grids baked before
    // are known to be stale.
    static constexpr int kBuildVersion = 2;

    // Samples `mesh` over the box from `boundsMin` to `boundsMax` and keeps the largest floor
    // joined by steps. False, leaving the grid empty, when the mesh is invalid or covers no
    // cell's centre.
    bool Build(const NavMesh& mesh, const engine::Vector3& boundsMin,
               const engine::Vector3& boundsMax);
    // Takes a grid as Build once made it (a baked one): `walkable` and `heights` hold a value a
    // cell. False, leaving the grid empty, when their sizes do not match the cells, the cell size
    // is not a positive number, a height is not a number, or no cell is walkable.
    bool Assign(const engine::Vector3& origin, float cellSize, int width, int depth,
                std::vector<std::uint8_t> walkable, std::vector<float> heights);
    bool Empty() const { return walkableCount_ == 0; }

    int Width() const { return width_; }
    int Depth() const { return depth_; }
    int CellCount() const { return width_ * depth_; }
    int WalkableCount() const { return walkableCount_; }
    float CellSize() const { return cellSize_; }
    // The corner of cell 0, where x and z are smallest.
    const engine::Vector3& Origin() const { return origin_; }

    // The cell under `position` (its height left out); -1 outside the grid. Here rather than in
    // the source: the horde asks it dozens of times per agent and frame.
    int CellAt(const engine::Vector3& position) const {
        const float fx = (position.x - origin_.x) / cellSize_;
        const float fz = (position.z - origin_.z) / cellSize_;
        // Outside (NaN too) before the cast, which could not hold a far-off point.
        if (!(fx >= 0.0f) || !(fz >= 0.0f) || !(fx < static_cast<float>(width_)) ||
            !(fz < static_cast<float>(depth_))) {
            return -1;
        }
        return CellAt(static_cast<int>(fx), static_cast<int>(fz));
    }
    int CellAt(int x, int z) const {
        return x >= 0 && z >= 0 && x < width_ && z < depth_ ? x + z * width_ : -1;
    }
    int X(int cell) const { return cell % width_; }
    int Z(int cell) const { return cell / width_; }
    bool IsWalkable(int cell) const {
        return cell >= 0 && cell < CellCount() && walkable_[static_cast<std::size_t>(cell)] != 0;
    }
    float Height(int cell) const { return heights_[static_cast<std::size_t>(cell)]; }
    // The centre of the cell, on its floor.
    engine::Vector3 Center(int cell) const;

private:
    // Leaves walkable only the largest set of cells joined by side steps of at most `maxStep`.
    void KeepLargestFloor(float maxStep);

    engine::Vector3 origin_{0.0f};  // the corner of cell 0 with the smallest x and z
    float cellSize_ = kCellSize;
    int width_ = 0, depth_ = 0;
    int walkableCount_ = 0;
    std::vector<std::uint8_t> walkable_;
    std::vector<float> heights_;
};

}  // namespace creature_ai
