/*
 * Wires a loading screen's objects to the shared load by build index, with no step of its own
 * after the load begins. Start hides the screen until laod_scen, or laod_scenMenu through it, has
 * the helper show it and start the load.
 */
#include "game/level/level_loader1.h"
#include "engine/core/services.h"
#include "engine/scene/scene_manager.h"

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "game/level/load_progress.h"

namespace game {

void LevelLoader1::Start() {
    engine::SetActive(Loading_Sceneobject, false);
}

void LevelLoader1::laod_scen(int levelName) {
    ShowScreenAndLoadByIndex(*this, Loading_Sceneobject, sliderBar, loadingText, levelName);
}

void LevelLoader1::laod_scenMenu(int levelName) {
    laod_scen(levelName);
}

// Hands back a routine for the caller to start; the screen stays as it is, and a failed load
// restores whatever `back` captured.
engine::Routine LevelLoader1::AsynchronousLoad(int scene, GameBack back) {
    return LoadByIndexWithProgress(Service<engine::SceneManager>(), scene, loadingText, sliderBar,
                                   std::move(back));
}

HS_REGISTER_TYPE(LevelLoader1) {
    type.Field("Loading_Sceneobject", &LevelLoader1::Loading_Sceneobject)
        .Field("loadingText", &LevelLoader1::loadingText)
        .Field("sliderBar", &LevelLoader1::sliderBar)
        .Method("laod_scen", &LevelLoader1::laod_scen)
        .Method("laod_scenMenu", &LevelLoader1::laod_scenMenu);
}

}  // namespace game
