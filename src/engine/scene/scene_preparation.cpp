/*
 * Holds the preparers in one list, in the order they were added, and collects the finishes they
 * return for a scene.
 */
#include "engine/scene/scene_preparation.h"

namespace engine {

ScenePreparers& ScenePreparers::Instance() {
    // Built on first use, so registrations made during static initialisation find it ready
    // whichever source file runs first.
    static ScenePreparers preparers;
    return preparers;
}

void ScenePreparers::Add(std::string name, ScenePreparer preparer) {
    if (preparer) preparers_.push_back({std::move(name), std::move(preparer)});
}

std::vector<SceneFinish> ScenePreparers::Prepare(const TemplateData& scene,
                                                 bool mayLeaveWorkRunning) const {
    std::vector<SceneFinish> finishes;
    for (const Entry& entry : preparers_) {
        if (SceneFinish finish = entry.prepare(scene, mayLeaveWorkRunning))
            finishes.push_back(std::move(finish));
    }
    return finishes;
}

}  // namespace engine
