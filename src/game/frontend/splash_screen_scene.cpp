/*
 * Start schedules LoadNextScene by its name, so the string has to match the method registered
 * below; renaming one alone would break the change of scene.
 */
#include "game/frontend/splash_screen_scene.h"

#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/scene/scene_manager.h"

namespace game {

void SplashScreenScene::Start() {
    Invoke("LoadNextScene", kSplashSeconds);
}

void SplashScreenScene::LoadNextScene() {
    Service<engine::SceneManager>().LoadScene(kNextBuildIndex);
}

HS_REGISTER_TYPE(SplashScreenScene) {
    type.Method("LoadNextScene", &SplashScreenScene::LoadNextScene);
}

}  // namespace game
