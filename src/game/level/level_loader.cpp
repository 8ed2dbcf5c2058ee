/*
 * Runs a loading screen around a scene load by build index. Start hides the screen, and laod_scen
 * hands the screen, bar and label to the shared helper, which shows them and starts the load on
 * this component. When the scene being left is the ad scene, laod_scen then also calls the ad
 * host.
 */
#include "game/level/level_loader.h"

#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ad_gate.h"
#include "game/level/load_progress.h"

namespace game {

void LevelLoader::Start() {
    engine::SetActive(Loading_Sceneobject, false);
}

void LevelLoader::laod_scen(int levelName) {
    ShowScreenAndLoadByIndex(*this, Loading_Sceneobject, sliderBar, loadingText, levelName);
    // The load activates later; the scene being left is still the active one.
    if (Service<engine::SceneManager>().ActiveScene().name == kAdScene) {
        CallAdHost(GetWorld(), {AdCall::ShowAllInterstitialAds, AdCall::HideAllBannerAds});
    }
}

// Only builds the routine: the caller has to start it, and no screen is shown here. `back` is what
// a failed load restores.
engine::Routine LevelLoader::AsynchronousLoad(int scene, GameBack back) {
    return LoadByIndexWithProgress(Service<engine::SceneManager>(), scene, loadingText, sliderBar,
                                   std::move(back));
}

HS_REGISTER_TYPE(LevelLoader) {
    type.Field("Loading_Sceneobject", &LevelLoader::Loading_Sceneobject)
        .Field("loadingText", &LevelLoader::loadingText)
        .Field("sliderBar", &LevelLoader::sliderBar)
        .Method("laod_scen", &LevelLoader::laod_scen);
}

}  // namespace game
