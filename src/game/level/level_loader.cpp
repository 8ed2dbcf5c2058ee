#include "game/level/level_loader.h"

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ad_gate.h"
#include "game/level/load_progress.h"

namespace game {

void LevelLoader::Start() {
    if (engine::SceneObject* screen = Loading_Sceneobject.Get()) screen->SetActive(false);
}

void LevelLoader::laod_scen(int levelName) {
    if (engine::Image* bar = sliderBar.Get()) bar->GetObject().SetActive(true);
    if (engine::SceneObject* screen = Loading_Sceneobject.Get()) screen->SetActive(true);
    StartRoutine(AsynchronousLoad(levelName));
    // The load activates later; the scene being left is still the active one.
    if (Service<engine::SceneManager>().ActiveScene().name == kAdScene) {
        CallAdHost(GetWorld(), {AdCall::ShowAllInterstitialAds, AdCall::HideAllBannerAds});
    }
}

engine::Routine LevelLoader::AsynchronousLoad(int scene) {
    return LoadByIndexWithProgress(Service<engine::SceneManager>(), scene, loadingText, sliderBar);
}

HS_REGISTER_TYPE(LevelLoader) {
    type.Field("Loading_Sceneobject", &LevelLoader::Loading_Sceneobject)
        .Field("loadingText", &LevelLoader::loadingText)
        .Field("sliderBar", &LevelLoader::sliderBar)
        .Method("laod_scen", &LevelLoader::laod_scen);
}

}  // namespace game
