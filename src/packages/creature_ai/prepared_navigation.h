#pragma once
// The navmesh of a scene, ready when the scene loads, so that no frame of play waits for Recast.
// A scene baked with `make bake-navigation` has it in a file beside it (BakedNavigation), which the
// load reads when it was baked from the scenery the scene has now. Otherwise it is built while the
// scene loads: on the loading thread of an asynchronous load (before the load parks at 0.9); for an
// immediate load, which wants its scene at once, on a thread of its own that runs on while the
// scene starts (the first creature waits for it only if it comes before it is done, a tenth of a
// second or so), except in deterministic (headless) runs, which build it in the load step. The
// package's scene preparer reads the scene's static scenery from its data, exactly as
// NavigationWorld reads it from the live objects (enabled, non-trigger BoxColliders of active
// objects with no Rigidbody on them or above them), builds the mesh with the settings of the
// scene's NavigationWorld (or the defaults when it has none), and leaves it here when the scene
// activates. The scene's NavigationWorld takes it on first use if the scenery is still what the
// mesh was built from (code may have moved or resized it since); otherwise, and in a scene made by
// code, it builds its own then.
//
//   if (auto mesh = world.GetServices().FindOrEmplace<PreparedNavigation>().Take(sceneId)) ...

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "packages/creature_ai/nav_mesh.h"
#include "packages/creature_ai/walkable_grid.h"

namespace engine {
struct TemplateData;
}

namespace creature_ai {

class NavGeometry;

// A navmesh and its walkable grid built for one scene, with the settings they were built with.
struct PreparedNavMesh {
    NavMeshSettings settings;
    std::vector<float> vertices;    // the scenery it was built from, as NavGeometry holds it
    std::unique_ptr<NavMesh> mesh;  // null when the scene has nothing to walk on
    std::unique_ptr<WalkableGrid> grid;
    bool baked = false;  // read from the file baked beside the scene rather than built
};

class PreparedNavigation {
public:
    // Keeps the mesh of the scene that just activated, or the build that will give it; a mesh
    // of a scene before it that nobody took goes (only the newest scene can still ask).
    void Put(int sceneId, std::shared_future<std::shared_ptr<PreparedNavMesh>> prepared);
    // The prepared mesh and grid of `sceneId`, handed over once (waiting for their build if it
    // still runs), if they were built with `settings` from the scenery `geometry` (within a
    // millimetre); null otherwise.
    std::shared_ptr<PreparedNavMesh> Take(int sceneId, const NavMeshSettings& settings,
                                          const NavGeometry& geometry);
    // Whether a scene's mesh, or its build, waits here (for tests).
    bool Has(int sceneId) const { return sceneId_ == sceneId && prepared_.valid(); }

    // The static scenery of `scene`'s data as NavigationWorld::CollectStaticBoxes collects it
    // from the live scene. Boxes the navmesh cannot hold are left out and named in `leftOut`.
    // `boxesHash`, when given, gets a hash of every box's placement as the data writes it (see
    // BakedNavigation).
    static void CollectStaticBoxes(const engine::TemplateData& scene, NavGeometry& geometry,
                                   std::vector<std::string>& leftOut,
                                   std::uint64_t* boxesHash = nullptr);
    // The mesh and grid of `geometry` built with `settings`; the mesh is null when nothing in
    // it can be walked on. Logs nothing, so that any thread may call it.
    static std::shared_ptr<PreparedNavMesh> Build(const NavGeometry& geometry,
                                                  const NavMeshSettings& settings);
    // The settings the scene's NavigationWorld would build with: its fields from the data, or
    // the defaults.
    static NavMeshSettings SettingsOf(const engine::TemplateData& scene);

private:
    int sceneId_ = 0;
    std::shared_future<std::shared_ptr<PreparedNavMesh>> prepared_;
};

}  // namespace creature_ai
