#pragma once
// The fixture of the game's level tests: a headless engine on the game test assets
// (tests/game/assets), with a fresh data folder, the network reachable over the local network,
// the process-wide values back at their starting values and an empty ad journal.
//
// The test scenes' ad host "AdCallScriptPrefab" carries recording stand-ins for the two ad
// managers, registered under the managers' names; each call they receive lands in AdCalls().

#include <functional>
#include <string>
#include <vector>

#include "common/engine_fixture.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game_test {

// Every ad manager operation called since the test began, by name, in order.
std::vector<std::string>& AdCalls();

// Recording stand-ins for the ad managers on the host, with every operation the game's code and
// the test panels call.
class AdCallScriptsInterstitialAll : public engine::Component {
public:
    engine::Ref<engine::SceneObject> loadingBarPanel;
    void ShowAllInterstitialAds() {
        AdCalls().push_back("ShowAllInterstitialAds");
        if (onShow) onShow();
    }
    void ShowInstersialQuendraAd() { AdCalls().push_back("ShowInstersialQuendraAd"); }
    void LoadInstersialAdmob() { AdCalls().push_back("LoadInstersialAdmob"); }
    void ShowInstersialAdmob() { AdCalls().push_back("ShowInstersialAdmob"); }
    void LoadChartboostInterstitial() { AdCalls().push_back("LoadChartboostInterstitial"); }
    void ShowChartboostInterstitial() { AdCalls().push_back("ShowChartboostInterstitial"); }
    void LoadApLovinInterstitial() { AdCalls().push_back("LoadApLovinInterstitial"); }
    void ShowApLovinInterstitial() { AdCalls().push_back("ShowApLovinInterstitial"); }
    void LoadAdColonyInterstitial() { AdCalls().push_back("LoadAdColonyInterstitial"); }
    void ShowAdColonyInterstitial() { AdCalls().push_back("ShowAdColonyInterstitial"); }
    void OpenNextSceneAsync(std::string levelName) {
        AdCalls().push_back("OpenNextSceneAsync(" + levelName + ")");
    }
    // What else a test wants to happen when an interstitial is asked for.
    static inline std::function<void()> onShow;
};

class AdCallScriptBannerAll : public engine::Component {
public:
    void LoadQuendraBanner() { AdCalls().push_back("LoadQuendraBanner"); }
    void ShowQuendraBanner() { AdCalls().push_back("ShowQuendraBanner"); }
    void HideQuendraBanner() { AdCalls().push_back("HideQuendraBanner"); }
    void LoadBannerAdmob() { AdCalls().push_back("LoadBannerAdmob"); }
    void ShowBannerAdmob() { AdCalls().push_back("ShowBannerAdmob"); }
    void HideBannerAdmob() { AdCalls().push_back("HideBannerAdmob"); }
    void DestroyBannerAdmob() { AdCalls().push_back("DestroyBannerAdmob"); }
    void LoadAppLovinBanner() { AdCalls().push_back("LoadAppLovinBanner"); }
    void ShowAppLovinBanner() { AdCalls().push_back("ShowAppLovinBanner"); }
    void HideAppLovinBanner() { AdCalls().push_back("HideAppLovinBanner"); }
    void LoadBannerAdColony() { AdCalls().push_back("LoadBannerAdColony"); }
    void ShowBannerAdColony() { AdCalls().push_back("ShowBannerAdColony"); }
    void HideBannerAdColony() { AdCalls().push_back("HideBannerAdColony"); }
    void LoadAllBanner() { AdCalls().push_back("LoadAllBanner"); }
    void ShowAllBannerAds() { AdCalls().push_back("ShowAllBannerAds"); }
    void HideAllBannerAds() { AdCalls().push_back("HideAllBannerAds"); }
};

class GameTest : public test::EngineTest {
protected:
    void SetUp() override;

    // Loads a scene of the game test assets now, outside the frame loop.
    void Load(const std::string& scene);
    // The text of the Text on the object at `path` ("" when there is none).
    std::string TextOf(const std::string& path);
    bool Active(const std::string& path);
    // Runs frames for `seconds` of unscaled time at the fixed frame time (1/60 s).
    void RunSeconds(double seconds);
    void SetNetwork(bool reachable);
};

}  // namespace game_test
