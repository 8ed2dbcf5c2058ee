#pragma once
// A scene's navigation written beside it: its navmesh and the walkable grid the horde samples
// from it, baked by `make bake-navigation` into scenes/NAME.nav next to scenes/NAME.json, so that
// loading a level reads a few kilobytes instead of running Recast for a sixth of a second.
//
// The file keeps a hash of what it was baked from: the scenery as the scene's data writes it (the
// placement of every static box collider and of the objects above it, as written, and the
// navigation settings), never the triangles worked out from it, so that a release, a sanitizer
// and a browser build, whose floating point may differ in the last bits, agree on whether a file
// is stale. A scene whose file is missing builds its navmesh as it loads; one whose file is
// stale or broken does too, and says so with a line that names the command that bakes it again.
//
//   const std::uint64_t hash = ...;   // PreparedNavigation::CollectStaticBoxes gives it
//   NavMesh mesh;
//   WalkableGrid grid;
//   std::string why;
//   switch (BakedNavigation::Read(BakedNavigation::PathFor(scene.file), hash, settings, mesh,
//                                 grid, why)) { ... }
//   BakedNavigation::Write(path, hash, mesh, grid, why);              // the baking tool
//
// The layout (little-endian, as every target of the game is): "HSNAV\0\0\1", the scenery hash,
// the Detour tile's size and bytes, the grid's origin, cell size, width and depth, its cells as
// runs of equal cells (a count, walkable or not, the floor's height), and an FNV-1a checksum of
// everything before it.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace creature_ai {

class NavMesh;
class WalkableGrid;
struct NavMeshSettings;

// FNV-1a over bytes, 64 bits: the hash of a scene's scenery and the file's checksum.
class Fnv1a {
public:
    void Add(const void* data, std::size_t size);
    void Add(float value) { Add(&value, sizeof value); }
    void Add(std::int32_t value) { Add(&value, sizeof value); }
    void Add(const engine::Vector3& value) {
        Add(value.x);
        Add(value.y);
        Add(value.z);
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

class BakedNavigation {
public:
    // What to run when a baked file is stale.
    static constexpr std::string_view kBakeCommand = "make bake-navigation";

    enum class ReadResult {
        Missing,  // no file: the scene was never baked
        Stale,    // baked from other scenery or settings than the scene has now
        Broken,   // not a whole baked file; `why` says where it goes wrong
        Read,     // `mesh` and `grid` hold what was baked
    };

    // The baked file of the scene file `sceneFile`: its name with ".nav" for ".json".
    static std::string PathFor(const std::string& sceneFile);

    // The scenery hash of `settings` mixed into the hash of the boxes (what
    // PreparedNavigation::CollectStaticBoxes gave), with the versions of the mesh's and the
    // grid's builds: a change to any of them makes every file stale.
    static std::uint64_t SceneryHash(std::uint64_t boxesHash, const NavMeshSettings& settings);

    // Reads the file at `path` into `mesh` (given `settings`, which the hash covers) and `grid`
    // if it was baked from `sceneryHash`. After anything but Read, build both anew.
    static ReadResult Read(const std::string& path, std::uint64_t sceneryHash,
                           const NavMeshSettings& settings, NavMesh& mesh, WalkableGrid& grid,
                           std::string& why);
    // Writes `mesh` and `grid` to `path`, baked from `sceneryHash`. False with `why` when the
    // mesh is invalid or the file cannot be written.
    static bool Write(const std::string& path, std::uint64_t sceneryHash, const NavMesh& mesh,
                      const WalkableGrid& grid, std::string& why);
};

}  // namespace creature_ai
