#pragma once
// Work that a module does for every scene while the scene loads, so that nothing heavy is left
// for the scene's first frames of play (the creatures' navmesh is built this way).
//
// A preparer is given the scene as parsed, prefab instances expanded. For an asynchronous load it
// runs on the loading thread and may take its time: the load parks at 0.9 only once it is done.
// For an immediate load it runs on the main thread in the load step, where the scene is wanted at
// once: there `mayLeaveWorkRunning` is set, and heavy work is better left running on a thread of
// its own, for the finish to hand over something that is waited for only if it is needed before
// it is done. Deterministic runs (headless ones) never set it: whatever a preparer does is then
// done before the scene activates, so that every run goes, and holds memory, the same way.
// Builds without threads (engine::kHasThreads, the browser's) never set it either. A
// preparer reads only the scene data and the type registry, never the world, which belongs to
// the main thread. What it returns (empty: nothing) is the rest of its work, run on the main
// thread when the scene activates, just before the scene's objects are made, with the world and
// the id the scene gets there; it typically hands what was made to a service of the world.
//
//   HS_REGISTER_SCENE_PREPARER(Navigation, [](const engine::TemplateData& scene, bool) {
//       auto mesh = std::make_shared<NavMesh>(); ...build from scene...;
//       return engine::SceneFinish([mesh](engine::World& world, int sceneId) { ... });
//   });
//
// Preparers run in the order they were registered; a load that fails runs none of their finishes.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class World;
struct TemplateData;

using SceneFinish = std::function<void(World& world, int sceneId)>;
using ScenePreparer =
    std::function<SceneFinish(const TemplateData& scene, bool mayLeaveWorkRunning)>;

class ScenePreparers {
public:
    // The program's preparers, which HS_REGISTER_SCENE_PREPARER fills before main runs.
    static ScenePreparers& Instance();

    void Add(std::string name, ScenePreparer preparer);

    // Runs every preparer on `scene` and keeps the finishes they return, in order.
    std::vector<SceneFinish> Prepare(const TemplateData& scene, bool mayLeaveWorkRunning) const;

private:
    struct Entry {
        std::string name;
        ScenePreparer prepare;
    };
    std::vector<Entry> preparers_;
};

}  // namespace engine

// Adds `preparer` (a ScenePreparer) to the program's preparers before main runs. `Name` only has
// to be unique within the file.
#define HS_REGISTER_SCENE_PREPARER(Name, preparer)              \
    [[maybe_unused]] static const bool hsScenePreparer_##Name = \
        (::engine::ScenePreparers::Instance().Add(#Name, ::engine::ScenePreparer(preparer)), true)
