#pragma once
// The banner manager of the ad host "AdCallScriptPrefab". 2.5 s after it starts it loads a
// banner on AdMob, AppLovin and AdColony and prepares the Quendra banner placement; each banner
// is hidden as soon as it arrives. ShowAllBannerAds then shows the first loaded banner in the
// order of `SelectAddOrder`, falling back to the Quendra banner; HideAllBannerAds hides them
// all. With the player's privacy consent stored, the manager shows a banner by itself 4 s after
// it starts.
//
//   {"type": "AdCallScriptBannerAll", "fields": {"SelectAddOrder": 0, "bannerAdUnitId":
//   "hs-banner",
//    "BannerPlacementID": "banner", "AdColonyBannerID": "vz_banner"}}
//
// The Quendra routines poll every 0.5 s of game time until the placement is ready. Every
// handler this manager subscribes is let go when it is destroyed; the AppLovin handlers are
// subscribed once, however often it loads.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "packages/ads/adcolony.h"
#include "packages/ads/admob.h"
#include "packages/ads/applovin.h"
#include "packages/ads/quendra.h"
#include "packages/ads/signal.h"

namespace game {

class AdCallScriptBannerAll : public engine::Component {
public:
    enum class AddsEnum : std::int32_t {
        AppLovin_Admob_Adcolony_QuendraAdd = 0,
        Admob_Applovin_Adcolony_QuendraAdd = 1,
        Adcolony_Applovin_Admob_QuendraAdd = 2,
        AppLovin_Adcolony_Admob_QuendraAdd = 3,
        Admob_Adcolony_AppLovin_QuendraAdd = 4,
        Adcolony_Admob_AppLovin_QuendraAdd = 5,
    };

    AddsEnum SelectAddOrder = AddsEnum::AppLovin_Admob_Adcolony_QuendraAdd;
    std::string AdmobBannerID;
    ads::admob::AdPosition AdmobBannerPosition = ads::admob::AdPosition::Top;
    ads::admob::AdSize BannerAdSize = ads::admob::AdSize::SmartBanner;
    std::unique_ptr<ads::admob::BannerView> bannerView;
    std::string BannerPlacementID;
    ads::Quendra::BannerPosition QuendraBannerPosition = ads::Quendra::BannerPosition::BottomCenter;
    std::string bannerAdUnitId = "YOUR_BANNER_AD_UNIT_ID";
    ads::MaxSdk::BannerPosition bannerPosition = ads::MaxSdk::BannerPosition::BottomCenter;
    std::string AdColonyBannerID;
    ads::AdColony::AdPosition AdColonyBannerPosition = ads::AdColony::AdPosition::Top;
    std::shared_ptr<ads::AdColony::AdView> adView;
    bool isBannerLoadedAdmob = false;
    bool isBannerLoadedAdColony = false;
    bool isBannerLoadedAppLovin = false;

    // ----- Operations -----
    void LoadAllBanner();
    void ShowAllBannerAds();
    void HideAllBannerAds();
    void RequestBanner();
    void LoadBannerAdmob() { RequestBanner(); }
    void ShowBannerAdmob();
    void HideBannerAdmob();
    void DestroyBannerAdmob();
    ads::admob::AdRequest CreateAdRequest() const;
    void LoadAppLovinBanner();
    void ShowAppLovinBanner();
    void HideAppLovinBanner();
    void LoadBannerAdColony();
    void RequestBannerAd() { LoadBannerAdColony(); }
    void ShowBannerAdColony();
    void HideBannerAdColony();
    void LoadQuendraBanner();
    void ShowQuendraBanner();
    void HideQuendraBanner();
    void HideBanner() { HideQuendraBanner(); }
    void RegisterForAdsCallbacks();
    void OpenrewardedScene();

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine LoadBannerWhenReady();
    engine::Routine ShowBannerWhenReady();
    // Shows one network's banner if its loaded flag is set; true when it did.
    bool TryAdmob();
    bool TryAppLovin();
    bool TryAdColony();

    std::vector<ads::Connection> subscriptions_;  // AdColony's views, AppLovin's banners
    std::vector<ads::Connection> admobHandlers_;  // of the current AdMob banner
    bool appLovinSubscribed_ = false;
};

}  // namespace game
