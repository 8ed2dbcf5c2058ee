/*
 * Picks a level name and starts a routine that loads it by name while a loading object is shown.
 */
#include "game/characters/shop_level_loader.h"

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/characters/shop_return_map.h"
#include "game/level/load_progress.h"

namespace game {

void ShopLevelLoader::Start() {
    engine::SetActive(LoadingObject, false);
}

std::string ShopLevelLoader::LevelToStart() const {
    const ShopReturnMap* map = WorldServices().Find<ShopReturnMap>();
    // A missing map service and an empty scene name both fall back to the default scene.
    return map && !map->sceneName.empty() ? map->sceneName : defaultScene;
}

void ShopLevelLoader::StartLevel() {
    // Built before the loading object is switched on, then moved into the routine, which owns it
    // from there on.
    GameBack back(GetWorld(), {LoadingObject});
    engine::SetActive(LoadingObject, true);
    StartRoutine(LoadByNameWithProgress(Service<engine::SceneManager>(), LevelToStart(),
                                        progressText, ProgressBar, std::move(back)));
}

HS_REGISTER_TYPE(ShopLevelLoader) {
    type.Field("LoadingObject", &ShopLevelLoader::LoadingObject)
        .Field("ProgressBar", &ShopLevelLoader::ProgressBar)
        .Field("progressText", &ShopLevelLoader::progressText)
        .Field("defaultScene", &ShopLevelLoader::defaultScene)
        .Method("StartLevel", &ShopLevelLoader::StartLevel);
}

}  // namespace game
