#include "game/support/level_fixture.h"

#include <cmath>
#include <filesystem>

#include "common/probe.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"

namespace game_test {

// A function-local static is built on the first call, so the list exists whichever code asks
// first; callers share it by reference.
std::vector<std::string>& AdCalls() {
    static std::vector<std::string> calls;
    return calls;
}

// The strings must match the names used in scene data, odd spellings included, or a call made by
// name finds no method.
HS_REGISTER_TYPE(AdCallScriptsInterstitialAll) {
    using T = AdCallScriptsInterstitialAll;
    type.Field("loadingBarPanel", &T::loadingBarPanel)
        .Method("ShowAllInterstitialAds", &T::ShowAllInterstitialAds)
        .Method("ShowInstersialQuendraAd", &T::ShowInstersialQuendraAd)
        .Method("LoadInstersialAdmob", &T::LoadInstersialAdmob)
        .Method("ShowInstersialAdmob", &T::ShowInstersialAdmob)
        .Method("LoadChartboostInterstitial", &T::LoadChartboostInterstitial)
        .Method("ShowChartboostInterstitial", &T::ShowChartboostInterstitial)
        .Method("LoadApLovinInterstitial", &T::LoadApLovinInterstitial)
        .Method("ShowApLovinInterstitial", &T::ShowApLovinInterstitial)
        .Method("LoadAdColonyInterstitial", &T::LoadAdColonyInterstitial)
        .Method("ShowAdColonyInterstitial", &T::ShowAdColonyInterstitial)
        .Method("OpenNextSceneAsync", &T::OpenNextSceneAsync);
}

HS_REGISTER_TYPE(AdCallScriptBannerAll) {
    using T = AdCallScriptBannerAll;
    type.Method("LoadQuendraBanner", &T::LoadQuendraBanner)
        .Method("ShowQuendraBanner", &T::ShowQuendraBanner)
        .Method("HideQuendraBanner", &T::HideQuendraBanner)
        .Method("LoadBannerAdmob", &T::LoadBannerAdmob)
        .Method("ShowBannerAdmob", &T::ShowBannerAdmob)
        .Method("HideBannerAdmob", &T::HideBannerAdmob)
        .Method("DestroyBannerAdmob", &T::DestroyBannerAdmob)
        .Method("LoadAppLovinBanner", &T::LoadAppLovinBanner)
        .Method("ShowAppLovinBanner", &T::ShowAppLovinBanner)
        .Method("HideAppLovinBanner", &T::HideAppLovinBanner)
        .Method("LoadBannerAdColony", &T::LoadBannerAdColony)
        .Method("ShowBannerAdColony", &T::ShowBannerAdColony)
        .Method("HideBannerAdColony", &T::HideBannerAdColony)
        .Method("LoadAllBanner", &T::LoadAllBanner)
        .Method("ShowAllBannerAds", &T::ShowAllBannerAds)
        .Method("HideAllBannerAds", &T::HideAllBannerAds);
}

void GameTest::SetUp() {
    // As EngineTest::SetUp, on the game's own test assets.
    test::Journal().clear();
    AdCalls().clear();
    engine::Log::ClearMemory();
    engine::Registry::Instance().ResetStatics();
    dataDir = std::make_unique<test::TempDir>();
    engine::EngineSettings settings;
    // Two folders up from HS_TEST_ASSETS, then down again: a/b/c becomes a/game/assets.
    settings.assetsDir =
        std::filesystem::path(HS_TEST_ASSETS).parent_path().parent_path() / "game" / "assets";
    settings.dataDir = dataDir->Path();
    settings.consoleLog = false;
    settings.network = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    engine = std::make_unique<engine::Engine>(settings);
    std::string error;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an engine
    // that did not open.
    ASSERT_TRUE(engine->Open(error)) << error;
}

void GameTest::Load(const std::string& scene) {
    ASSERT_TRUE(engine->Scenes().LoadNow(scene)) << scene;
}

std::string GameTest::TextOf(const std::string& path) {
    // A missing Text and an empty one both read as "", so a check for "" does not prove the label
    // exists.
    const engine::Text* text = ComponentOn<engine::Text>(path);
    return text ? text->GetText() : std::string();
}

bool GameTest::Active(const std::string& path) {
    const engine::SceneObject* object = Object(path);
    return object && object->ActiveInHierarchy();
}

void GameTest::RunSeconds(double seconds) {
    // Rounded to whole frames: 0.5 s gives 30, while 0.008 s gives 0.48 and so no frame.
    Frames(static_cast<int>(std::lround(seconds * 60.0)));
}

void GameTest::SetNetwork(bool reachable) {
    engine->GetApp().SetReachabilityOverride(
        reachable ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                  : engine::NetworkReachability::NotReachable);
}

}  // namespace game_test
