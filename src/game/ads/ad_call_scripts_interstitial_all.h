#pragma once
// The interstitial manager of the ad host "AdCallScriptPrefab". Created once per run (the host
// persists across scene loads; a second host removes itself), it brings up the five networks in
// the scene of build index `buildIndexValue`, keeps an interstitial loading on each, and shows
// the first ready one in the order of `SelectAddOrder` when the game asks (pause, game over,
// next level, back to the shop), asking that network for the next one. It also owns the loading
// panel through which a scene can be changed behind a progress screen.
//
//   {"type": "AdCallScriptsInterstitialAll", "fields": {"SelectAddOrder": 0, "buildIndexValue": 0,
//    "QuendraGameID": "1234567", "adUnitId": "hs-interstitial", "AllzoneIds": ["vz_interstitial"],
//    "loadingBarPanel": {"ref": "loading"}}}
//
// Offline at set-up, the label "TextInternetDetail" reads "No Internet Connection" and nothing is
// brought up or requested for the rest of the run. Every handler this manager subscribes is let
// go when it is destroyed; the AppLovin handlers are subscribed once, however often it loads.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "packages/ads/adcolony.h"
#include "packages/ads/admob.h"
#include "packages/ads/signal.h"

namespace game {

class AdCallScriptsInterstitialAll : public engine::Component {
public:
    enum class AddsEnum : std::int32_t {
        Quendra_Admob_Applovin_Chartboost_AdColony = 0,
        Admob_Quendra_Applovin_Chartboost_AdColony = 1,
        Applovin_Quendra_Admob_Chartboost_AdColony = 2,
    };

    AddsEnum SelectAddOrder = AddsEnum::Quendra_Admob_Applovin_Chartboost_AdColony;
    engine::Ref<engine::SceneObject> loadingBarPanel;
    std::int32_t buildIndexValue = 0;
    std::string QuendraGameID;
    std::string AdmobInterstitialID;
    std::unique_ptr<ads::admob::InterstitialAd> interstitial;
    std::string AppLovinSDKKey;
    std::string adUnitId = "YOUR_AD_UNIT_ID";
    std::int32_t retryAttempt = 0;
    std::string AdColonyApID;
    std::vector<std::string> AllzoneIds;
    std::shared_ptr<ads::AdColony::InterstitialAd> _ad;
    std::string ReadThis =
        "Enter the AdMob app id in the AdMob settings, and the Chartboost app id and app "
        "signature in the Chartboost settings.";
    std::string CallingCode;
    std::string YourNotes;

    // ----- Operations -----
    void ShowAllInterstitialAds();
    void LoadAllAdsAuto();
    void RequestInterstitial();
    void LoadInstersialAdmob() { RequestInterstitial(); }
    void ShowInstersialAdmob();
    void DestroyInstersialAdmob();
    void LoadApLovinInterstitial();
    void ShowApLovinInterstitial();
    void LoadChartboostInterstitial();
    void ShowChartboostInterstitial();
    void RequestAd();
    void LoadAdColonyInterstitial() { RequestAd(); }
    void ShowAdColonyInterstitial();
    void PlayAd();
    void ShowInstersialQuendraAd();
    void ConfigureAds();
    void RegisterForAdsCallbacks();
    void SetupDelegates();
    void OpenNextSceneAsync(const std::string& LevelName);
    void openNextSceneNormal(const std::string& levelname);

    // The delay before the next AppLovin load after `failures` failures in a row: 2, 4, 8, 16,
    // 32, then 64 seconds.
    static double RetryDelay(std::int32_t failures);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool TestMode() const;
    // Tries one network of the order; true when it showed an ad.
    bool TryQuendra();
    bool TryAdmob();
    bool TryAppLovin();
    bool TryChartboost();
    bool TryAdColony();

    std::vector<ads::Connection> chartboostDelegates_;  // while enabled
    std::vector<ads::Connection> subscriptions_;        // AppLovin, AdColony, the SDKs' starts
    std::vector<ads::Connection> admobHandlers_;        // of the current AdMob interstitial
    bool appLovinSubscribed_ = false;
    bool duplicate_ = false;  // a second host, on its way out
};

}  // namespace game
