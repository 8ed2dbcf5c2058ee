#pragma once
// A navigation mesh: the walkable surface of a static scene, built with Recast from a triangle
// soup, with a Detour query object for finding polygons and paths on it.
//
//   creature_ai::NavMesh mesh;
//   if (!mesh.Build(geometry, {})) ...;              // logged; the mesh stays invalid
//   engine::Vector3 onMesh;
//   if (mesh.FindNearest(spawnPoint, onMesh)) ...;
//
// Lengths are metres. The walkable area keeps `agentRadius` away from walls and ledges, so an
// agent of that radius walking the mesh never scrapes a wall. A mesh is built once; build a new
// one when the scene changes. A built mesh is one Detour tile, whose bytes (TileData) can be
// written out and given to Load later, which is how a scene's baked navigation comes back.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace creature_ai {

class NavGeometry;

struct NavMeshSettings {
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float maxClimb = 0.4f;          // the highest step an agent walks up
    float maxSlopeDegrees = 45.0f;  // steeper triangles are walls
    // Voxel size of the build: smaller is more exact and slower. A scene so wide that the grid
    // would pass kMaxGridCells per side is built with larger cells instead (and says so).
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
};

// The widest grid the build accepts, in cells per side.
inline constexpr int kMaxGridCells = 1024;
// Changes whenever Build makes a different mesh of the same scenery (its Recast settings, its
// steps), so that meshes baked before are known to be stale.
inline constexpr int kNavMeshBuildVersion = 2;

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds the mesh of `geometry`, replacing any earlier one. False (logged) when nothing in
    // it can be walked on or Recast fails; the mesh is then invalid.
    bool Build(const NavGeometry& geometry, const NavMeshSettings& settings);
    // Takes the mesh from the bytes of a tile that TileData gave, built with `settings`,
    // replacing any earlier one. False, with `error` saying what is wrong and the mesh invalid,
    // when they are not a whole Detour tile of this Detour version.
    bool Load(const std::uint8_t* data, std::size_t size, const NavMeshSettings& settings,
              std::string& error);
    // The bytes of the mesh's tile; empty when the mesh is invalid.
    std::span<const std::uint8_t> TileData() const;
    bool IsValid() const { return query_ != nullptr; }
    int PolygonCount() const { return polygonCount_; }
    const NavMeshSettings& Settings() const { return settings_; }

    // The closest point of the mesh to `point` within `searchHalfExtents` of it (a box about
    // the point); false when no polygon lies in that box.
    bool FindNearest(const engine::Vector3& point, engine::Vector3& onMesh,
                     const engine::Vector3& searchHalfExtents = kDefaultSearchHalfExtents,
                     std::uint32_t* polygon = nullptr) const;
    // The corners of the shortest path from `from` to `to` (both snapped to the mesh first),
    // start and end included. False when either end is off the mesh or no path joins them; a
    // path to the closest reachable point counts as found. Allocates: for tools and tests.
    bool FindPath(const engine::Vector3& from, const engine::Vector3& to,
                  std::vector<engine::Vector3>& corners) const;

    dtNavMesh* Detour() const { return mesh_; }
    dtNavMeshQuery* Query() const { return query_; }
    const dtQueryFilter& Filter() const { return *filter_; }

    // How far from a point FindNearest looks by default: a creature placed up to 5 m beside
    // the mesh, or dropped from 10 m above it, still finds its floor.
    static constexpr engine::Vector3 kDefaultSearchHalfExtents{5.0f, 10.0f, 5.0f};
    // The polygon flag every walkable polygon carries; Detour's filters pass only flagged ones.
    static constexpr unsigned short kWalkableFlag = 1;

private:
    void Reset();

    NavMeshSettings settings_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    int polygonCount_ = 0;
};

}  // namespace creature_ai
