/*
 * Turns a navmesh into a grid of walkable cells with floor heights and keeps only the largest
 * floor that side steps join. Build samples the mesh at the cells' centres and passes the result
 * through KeepLargestFloor, while Assign takes finished arrays and only checks them. Both empty
 * the grid before anything else, so a false return leaves no cells. walkable_ and heights_ run in
 * parallel, indexed by x + z * width_.
 */
#include "packages/creature_ai/walkable_grid.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "packages/creature_ai/nav_mesh.h"

namespace creature_ai {

bool WalkableGrid::Build(const NavMesh& mesh, const engine::Vector3& boundsMin,
                         const engine::Vector3& boundsMax) {
    width_ = depth_ = walkableCount_ = 0;
    walkable_.clear();
    heights_.clear();
    if (!mesh.IsValid()) return false;
    const float widest = std::max(boundsMax.x - boundsMin.x, boundsMax.z - boundsMin.z);
    if (!(widest > 0.0f) || !std::isfinite(widest)) return false;
    // Cells stay at kCellSize until the wider side passes 512 m, then grow to hold the limit: 800
    // m gives 800 / 1024 = 0.78125 m a cell, 1024 cells along that side.
    cellSize_ = std::max(kCellSize, widest / static_cast<float>(kMaxCellsPerSide));
    origin_ = boundsMin;
    width_ = std::max(1, static_cast<int>(std::ceil((boundsMax.x - boundsMin.x) / cellSize_)));
    depth_ = std::max(1, static_cast<int>(std::ceil((boundsMax.z - boundsMin.z) / cellSize_)));
    walkable_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(depth_), 0);
    heights_.assign(walkable_.size(), 0.0f);

    // From the bottom of the scenery, looking up through all of it: the nearest floor is the
    // lowest. A cell is walkable when the floor found lies right under its centre.
    const float height = boundsMax.y - boundsMin.y;
    const engine::Vector3 extents(cellSize_ * 0.5f, height + 1.0f, cellSize_ * 0.5f);
    constexpr float kOnCentre = 1e-3f;
    for (int z = 0; z < depth_; ++z) {
        for (int x = 0; x < width_; ++x) {
            const engine::Vector3 centre(origin_.x + (static_cast<float>(x) + 0.5f) * cellSize_,
                                         boundsMin.y,
                                         origin_.z + (static_cast<float>(z) + 0.5f) * cellSize_);
            engine::Vector3 floor;
            if (!mesh.FindNearest(centre, floor, extents)) continue;
            // The nearest point may lie beside the centre, where the mesh reaches only part of the
            // cell. With the centre at x = 0.25 and the mesh starting at 0.30 the point is 0.05
            // off, so the cell stays unwalkable; kOnCentre allows only for rounding.
            if (std::abs(floor.x - centre.x) > kOnCentre ||
                std::abs(floor.z - centre.z) > kOnCentre) {
                continue;
            }
            const std::size_t cell = static_cast<std::size_t>(x + z * width_);
            walkable_[cell] = 1;
            heights_[cell] = floor.y;
            ++walkableCount_;
        }
    }
    // A step up or down from one cell to the next: what an agent climbs, and what a slope it may
    // walk rises over one cell.
    const NavMeshSettings& settings = mesh.Settings();
    // The clamp stops short of 90 degrees, where the tangent runs off towards infinity. A 45
    // degree slope and a climb of 0.4 on cells of 0.5 m allow a step of 0.4 + 0.5 = 0.9 m.
    const float slope = std::tan(glm::radians(std::clamp(settings.maxSlopeDegrees, 0.0f, 89.0f)));
    KeepLargestFloor(settings.maxClimb + cellSize_ * slope);
    if (walkableCount_ == 0) {
        width_ = depth_ = 0;
        walkable_.clear();
        heights_.clear();
        return false;
    }
    return true;
}

void WalkableGrid::KeepLargestFloor(float maxStep) {
    // Each walkable cell gets the number of its floor, walked out from its first cell in a
    // breadth-first flood over side steps.
    const std::size_t cells = walkable_.size();
    std::vector<int> floorOf(cells, -1);
    std::vector<int> queue;
    queue.reserve(cells);
    int largest = -1;
    std::size_t largestSize = 0;
    int floors = 0;
    for (std::size_t first = 0; first < cells; ++first) {
        if (walkable_[first] == 0 || floorOf[first] >= 0) continue;
        const int floor = floors++;
        queue.clear();
        queue.push_back(static_cast<int>(first));
        floorOf[first] = floor;
        // Nothing is taken off the queue; head only moves on, so at the end the queue's size is
        // the floor's cell count.
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const int cell = queue[head];
            const int x = X(cell), z = Z(cell);
            const int sides[4] = {CellAt(x + 1, z), CellAt(x - 1, z), CellAt(x, z + 1),
                                  CellAt(x, z - 1)};
            for (const int next : sides) {
                if (next < 0) continue;
                const auto n = static_cast<std::size_t>(next);
                if (walkable_[n] == 0 || floorOf[n] >= 0) continue;
                // Heights are compared between neighbours, not with the first cell, so a long ramp
                // stays one floor however high it climbs. The negated test also keeps a NaN
                // difference from joining.
                if (!(std::abs(heights_[n] - heights_[static_cast<std::size_t>(cell)]) <= maxStep))
                    continue;
                floorOf[n] = floor;
                queue.push_back(next);
            }
        }
        if (queue.size() > largestSize) {
            largestSize = queue.size();
            largest = floor;
        }
    }
    walkableCount_ = static_cast<int>(largestSize);
    for (std::size_t cell = 0; cell < cells; ++cell) {
        if (walkable_[cell] != 0 && floorOf[cell] != largest) {
            walkable_[cell] = 0;
            heights_[cell] = 0.0f;
        }
    }
}

// The flood is not run again here, so the arrays must already hold a single floor.
bool WalkableGrid::Assign(const engine::Vector3& origin, float cellSize, int width, int depth,
                          std::vector<std::uint8_t> walkable, std::vector<float> heights) {
    width_ = depth_ = walkableCount_ = 0;
    walkable_.clear();
    heights_.clear();
    const bool fits = width > 0 && depth > 0 && width <= kMaxCellsPerSide &&
                      depth <= kMaxCellsPerSide &&
                      walkable.size() == static_cast<std::size_t>(width) * depth &&
                      heights.size() == walkable.size();
    if (!fits || !(cellSize > 0.0f) || !std::isfinite(cellSize) || !std::isfinite(origin.x) ||
        !std::isfinite(origin.y) || !std::isfinite(origin.z)) {
        return false;
    }
    int count = 0;
    for (std::size_t i = 0; i < walkable.size(); ++i) {
        if (!std::isfinite(heights[i])) return false;
        if (walkable[i] != 0) {
            walkable[i] = 1;
            ++count;
        }
    }
    if (count == 0) return false;
    origin_ = origin;
    cellSize_ = cellSize;
    width_ = width;
    depth_ = depth;
    walkableCount_ = count;
    walkable_ = std::move(walkable);
    heights_ = std::move(heights);
    return true;
}

// The cell must lie in the grid, since neither X nor Height checks it. With a width of 4 and cells
// of 0.5 m, cell 6 is x = 2, z = 1, so its centre lies 1.25 m and 0.75 m from the origin.
engine::Vector3 WalkableGrid::Center(int cell) const {
    return {origin_.x + (static_cast<float>(X(cell)) + 0.5f) * cellSize_, Height(cell),
            origin_.z + (static_cast<float>(Z(cell)) + 0.5f) * cellSize_};
}

}  // namespace creature_ai
