/*
 * Loads, shows and hides banner ads from four networks: AdMob, AppLovin, AdColony and Quendra.
 * Start subscribes to AdColony's events and schedules the loading, then the showing if the stored
 * privacy answer allows it. Loading only sends requests; for the first three networks, callbacks
 * later set an isBannerLoaded flag each, and ShowAllBannerAds reads those flags to show one
 * banner, in an order chosen by SelectAddOrder. Quendra has no flag: it is polled by coroutines
 * and serves as the last resort.
 */
#include "game/ads/ad_call_script_banner_all.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/test_modes_all_networks.h"

namespace game {

// Callbacks are registered before any request goes out, so no AdColony result is missed. The
// delays of 2.5 and 4.0 leave a gap of 1.5 for banners to load before one is picked; a network
// that answers later is passed over by that call. Without a stored "true" under "Privacy" banners
// still load, but nothing is shown from here.
void AdCallScriptBannerAll::Start() {
    RegisterForAdsCallbacks();
    Invoke("LoadAllBanner", 2.5);
    if (Service<engine::PrefStore>().GetString("Privacy", "") == "true")
        Invoke("ShowAllBannerAds", 4.0);
}

// The handlers capture this, so the lists holding their subscriptions are emptied before the
// banner objects are let go.
void AdCallScriptBannerAll::OnDestroy() {
    subscriptions_.clear();
    admobHandlers_.clear();
    bannerView.reset();
    adView.reset();
}

// Every call adds another pair of handlers, so the one call from Start is enough. AppLovin's
// handlers are added in LoadAppLovinBanner and AdMob's in RequestBanner, with each new banner
// view.
void AdCallScriptBannerAll::RegisterForAdsCallbacks() {
    ads::AdColony& colony = ads::AdColony::Of(GetWorld());
    subscriptions_.push_back(
        colony.OnAdViewLoaded.Add([this](const std::shared_ptr<ads::AdColony::AdView>& view) {
            isBannerLoadedAdColony = true;
            // Shares ownership of the view, which keeps it alive until a newer one replaces it or
            // OnDestroy lets it go. It is hidden at once, to wait for TryAdColony or
            // ShowBannerAdColony.
            adView = view;
            adView->HideAdView();
        }));
    subscriptions_.push_back(
        colony.OnAdViewFailedToLoad.Add([this](const std::shared_ptr<ads::AdColony::AdView>&) {
            engine::Log::Info("Banner ad failed to load");
            // An earlier view may still be held in adView; the cleared flag is what stops it from
            // being shown.
            isBannerLoadedAdColony = false;
        }));
}

// Returns without waiting for any network. The outcomes arrive later through callbacks, or through
// the polling routine for Quendra.
void AdCallScriptBannerAll::LoadAllBanner() {
    RequestBanner();
    LoadBannerAdColony();
    StartRoutine(LoadBannerWhenReady());
    LoadAppLovinBanner();
}

// ----- AdMob -----

ads::admob::AdRequest AdCallScriptBannerAll::CreateAdRequest() const {
    ads::admob::AdRequest request;
    request.keywords.push_back("game");
    return request;
}

// Replaces any earlier AdMob banner with a new one and starts loading it. The test unit is used
// only when a TestModesAllNetworks component is found and its isTestAdds is on; otherwise
// AdmobBannerID applies.
void AdCallScriptBannerAll::RequestBanner() {
    const auto* modes = GetComponent<TestModesAllNetworks>();
    const std::string unit =
        modes && modes->isTestAdds ? ads::admob::kTestBannerUnit : AdmobBannerID;
    // The old banner is destroyed and its subscriptions dropped before the new view takes its
    // place, so that admobHandlers_ only ever belongs to the current view.
    if (bannerView) bannerView->Destroy();
    admobHandlers_.clear();
    bannerView = std::make_unique<ads::admob::BannerView>(GetWorld(), unit, BannerAdSize,
                                                          AdmobBannerPosition);
    admobHandlers_.push_back(bannerView->OnAdLoaded.Add([this] {
        engine::Log::Info("HandleAdLoaded event received");
        isBannerLoadedAdmob = true;
        // Banners show themselves when they load; this one waits until the game asks.
        if (bannerView) bannerView->Hide();
    }));
    admobHandlers_.push_back(bannerView->OnAdFailedToLoad.Add([this](const ads::admob::AdError&) {
        engine::Log::Info("HandleFailedToReceiveAd event received with message: ");
        isBannerLoadedAdmob = false;
    }));
    admobHandlers_.push_back(
        bannerView->OnAdOpening.Add([] { engine::Log::Info("HandleAdOpened event received"); }));
    admobHandlers_.push_back(
        bannerView->OnAdClosed.Add([] { engine::Log::Info("HandleAdClosed event received"); }));
    // Comes last, once every handler is attached, so that even a quick answer is heard.
    bannerView->LoadAd(CreateAdRequest());
}

// Does nothing until a load has succeeded; it neither waits nor asks for a new banner.
void AdCallScriptBannerAll::ShowBannerAdmob() {
    if (isBannerLoadedAdmob && bannerView) bannerView->Show();
}

void AdCallScriptBannerAll::HideBannerAdmob() {
    if (bannerView) bannerView->Hide();
}

// After this TryAdmob returns false, so ShowAllBannerAds moves on to the next network until
// RequestBanner has made and loaded a new banner.
void AdCallScriptBannerAll::DestroyBannerAdmob() {
    // Emptied and no longer counted as loaded, so that nothing addresses the destroyed banner.
    if (bannerView) bannerView->Destroy();
    admobHandlers_.clear();
    bannerView.reset();
    isBannerLoadedAdmob = false;
}

// ----- AppLovin -----

void AdCallScriptBannerAll::LoadAppLovinBanner() {
    ads::MaxSdk& max = ads::MaxSdk::Of(GetWorld());
    if (!appLovinSubscribed_) {
        // Once per manager, not at every load, so that each event reaches its handler once.
        appLovinSubscribed_ = true;
        using Info = ads::MaxSdk::AdInfo;
        // The handler ignores the ad unit it is told about, so a load event for any banner unit
        // sets the flag.
        subscriptions_.push_back(
            max.OnBannerAdLoadedEvent.Add([this](const std::string&, const Info&) {
                engine::Log::Info("Banner ad loaded");
                isBannerLoadedAppLovin = true;
            }));
        subscriptions_.push_back(max.OnBannerAdLoadFailedEvent.Add(
            [](const std::string&, const ads::MaxSdk::ErrorInfo& error) {
                engine::Log::Info("Banner ad failed to load with error code: " +
                                  std::to_string(error.code));
            }));
        subscriptions_.push_back(max.OnBannerAdClickedEvent.Add(
            [](const std::string&, const Info&) { engine::Log::Info("Banner ad clicked"); }));
        subscriptions_.push_back(max.OnBannerAdRevenuePaidEvent.Add(
            [](const std::string&, const Info&) { engine::Log::Info("Banner ad revenue paid"); }));
    }
    // Outside the guard above: each call asks for the banner again, while the handlers are added
    // only the first time.
    max.CreateBanner(bannerAdUnitId, bannerPosition);
}

// Does not look at isBannerLoadedAppLovin; TryAppLovin is the path that checks it first.
void AdCallScriptBannerAll::ShowAppLovinBanner() {
    ads::MaxSdk::Of(GetWorld()).ShowBanner(bannerAdUnitId);
}

void AdCallScriptBannerAll::HideAppLovinBanner() {
    ads::MaxSdk::Of(GetWorld()).HideBanner(bannerAdUnitId);
}

// ----- AdColony -----

void AdCallScriptBannerAll::LoadBannerAdColony() {
    // The view is not returned here. It arrives in the OnAdViewLoaded handler set up by
    // RegisterForAdsCallbacks, which must therefore have run before.
    ads::AdColony::Of(GetWorld())
        .RequestAdView(AdColonyBannerID, ads::AdColony::AdSize::Banner, AdColonyBannerPosition,
                       std::nullopt);
}

void AdCallScriptBannerAll::ShowBannerAdColony() {
    if (isBannerLoadedAdColony && adView) adView->ShowAdView();
}

void AdCallScriptBannerAll::HideBannerAdColony() {
    if (adView) adView->HideAdView();
}

// ----- Quendra -----

engine::Routine AdCallScriptBannerAll::LoadBannerWhenReady() {
    // Checks readiness every half second with no limit on tries, so the routine stays alive for as
    // long as the placement is not ready. co_await suspends only this routine, so the game keeps
    // running meanwhile.
    ads::Quendra& quendra = ads::Quendra::Of(GetWorld());
    while (!quendra.IsReady(BannerPlacementID)) {
        co_await engine::Seconds(0.5);
        engine::Log::Info("LoadWhileInner");
    }
    if (quendra.BannerIsLoaded() || quendra.IsReady(BannerPlacementID)) {
        // Only sets the position; showing is left to ShowBannerWhenReady.
        quendra.BannerSetPosition(QuendraBannerPosition);
        engine::Log::Info("LoadWhileOuter");
    }
}

// Waits in the same way as LoadBannerWhenReady, then shows the banner. It sets the position itself
// before showing, so it does not depend on the load routine having run.
engine::Routine AdCallScriptBannerAll::ShowBannerWhenReady() {
    ads::Quendra& quendra = ads::Quendra::Of(GetWorld());
    while (!quendra.IsReady(BannerPlacementID)) {
        co_await engine::Seconds(0.5);
        engine::Log::Info("ShowWhileInner");
    }
    quendra.BannerSetPosition(QuendraBannerPosition);
    quendra.BannerShow(BannerPlacementID);
    engine::Log::Info("ShowWhileOuter");
}

void AdCallScriptBannerAll::LoadQuendraBanner() {
    StartRoutine(LoadBannerWhenReady());
}

void AdCallScriptBannerAll::ShowQuendraBanner() {
    StartRoutine(ShowBannerWhenReady());
}

void AdCallScriptBannerAll::HideQuendraBanner() {
    ads::Quendra::Of(GetWorld()).BannerHide(false);
}

// ----- The waterfall -----

bool AdCallScriptBannerAll::TryAdmob() {
    // The result steers ShowAllBannerAds: true ends its search, false passes the turn to the next
    // network. TryAppLovin and TryAdColony follow the same rule.
    if (!isBannerLoadedAdmob) return false;
    if (bannerView) bannerView->Show();
    return true;
}

bool AdCallScriptBannerAll::TryAppLovin() {
    if (!isBannerLoadedAppLovin) return false;
    ShowAppLovinBanner();
    return true;
}

bool AdCallScriptBannerAll::TryAdColony() {
    if (!isBannerLoadedAdColony) return false;
    if (adView) adView->ShowAdView();
    return true;
}

// Shows at most one network's banner: the first in the chosen order whose load flag is set. With
// order 4 the row is AdMob, AdColony, AppLovin; if only AppLovin has loaded, the first two return
// false and the third shows its banner.
void AdCallScriptBannerAll::ShowAllBannerAds() {
    using Try = bool (AdCallScriptBannerAll::*)();
    constexpr Try kAdmob = &AdCallScriptBannerAll::TryAdmob;
    constexpr Try kAppLovin = &AdCallScriptBannerAll::TryAppLovin;
    constexpr Try kAdColony = &AdCallScriptBannerAll::TryAdColony;
    // The row number is the integer value of SelectAddOrder, so moving a row changes what an
    // already stored setting does. A new row also needs the array size and the range check below
    // changed.
    static constexpr Try kOrders[6][3] = {
        {kAppLovin, kAdmob, kAdColony}, {kAdmob, kAppLovin, kAdColony},
        {kAdColony, kAppLovin, kAdmob}, {kAppLovin, kAdColony, kAdmob},
        {kAdmob, kAdColony, kAppLovin}, {kAdColony, kAdmob, kAppLovin},
    };
    const auto order = static_cast<std::int32_t>(SelectAddOrder);
    // A value outside the table shows nothing at all, not even Quendra's banner.
    if (order < 0 || order > 5) return;
    for (const Try attempt : kOrders[order]) {
        if ((this->*attempt)()) return;
    }
    // Asked only when the other three had nothing. Because readiness is checked here first, the
    // routine is not started just to wait; if the placement is not ready, this call ends without a
    // banner.
    if (ads::Quendra::Of(GetWorld()).IsReady(BannerPlacementID))
        StartRoutine(ShowBannerWhenReady());
}

// Three networks are hidden only if their flag says a banner has loaded. Quendra keeps no such
// flag here, so its hide call is always made.
void AdCallScriptBannerAll::HideAllBannerAds() {
    if (isBannerLoadedAdmob) HideBannerAdmob();
    if (isBannerLoadedAdColony) HideBannerAdColony();
    if (isBannerLoadedAppLovin) HideAppLovinBanner();
    HideQuendraBanner();
}

void AdCallScriptBannerAll::OpenrewardedScene() {
    Service<engine::SceneManager>().LoadScene(3);
}

// Ties members to text names. Renaming a member does not change its string, so the two must be
// kept in step by hand, as must the names Start passes to Invoke, which are both listed here. The
// three load flags are registered next to the settings, although callbacks in this class change
// them at run time.
HS_REGISTER_TYPE(AdCallScriptBannerAll) {
    type.Field("SelectAddOrder", &AdCallScriptBannerAll::SelectAddOrder)
        .Field("AdmobBannerID", &AdCallScriptBannerAll::AdmobBannerID)
        .Field("AdmobBannerPosition", &AdCallScriptBannerAll::AdmobBannerPosition)
        .Field("BannerAdSize", &AdCallScriptBannerAll::BannerAdSize)
        .Field("BannerPlacementID", &AdCallScriptBannerAll::BannerPlacementID)
        .Field("QuendraBannerPosition", &AdCallScriptBannerAll::QuendraBannerPosition)
        .Field("bannerAdUnitId", &AdCallScriptBannerAll::bannerAdUnitId)
        .Field("bannerPosition", &AdCallScriptBannerAll::bannerPosition)
        .Field("AdColonyBannerID", &AdCallScriptBannerAll::AdColonyBannerID)
        .Field("AdColonyBannerPosition", &AdCallScriptBannerAll::AdColonyBannerPosition)
        .Field("isBannerLoadedAdmob", &AdCallScriptBannerAll::isBannerLoadedAdmob)
        .Field("isBannerLoadedAdColony", &AdCallScriptBannerAll::isBannerLoadedAdColony)
        .Field("isBannerLoadedAppLovin", &AdCallScriptBannerAll::isBannerLoadedAppLovin)
        .Method("LoadAllBanner", &AdCallScriptBannerAll::LoadAllBanner)
        .Method("ShowAllBannerAds", &AdCallScriptBannerAll::ShowAllBannerAds)
        .Method("HideAllBannerAds", &AdCallScriptBannerAll::HideAllBannerAds)
        .Method("RequestBanner", &AdCallScriptBannerAll::RequestBanner)
        .Method("LoadBannerAdmob", &AdCallScriptBannerAll::LoadBannerAdmob)
        .Method("ShowBannerAdmob", &AdCallScriptBannerAll::ShowBannerAdmob)
        .Method("HideBannerAdmob", &AdCallScriptBannerAll::HideBannerAdmob)
        .Method("DestroyBannerAdmob", &AdCallScriptBannerAll::DestroyBannerAdmob)
        .Method("LoadAppLovinBanner", &AdCallScriptBannerAll::LoadAppLovinBanner)
        .Method("ShowAppLovinBanner", &AdCallScriptBannerAll::ShowAppLovinBanner)
        .Method("HideAppLovinBanner", &AdCallScriptBannerAll::HideAppLovinBanner)
        .Method("LoadBannerAdColony", &AdCallScriptBannerAll::LoadBannerAdColony)
        .Method("RequestBannerAd", &AdCallScriptBannerAll::RequestBannerAd)
        .Method("ShowBannerAdColony", &AdCallScriptBannerAll::ShowBannerAdColony)
        .Method("HideBannerAdColony", &AdCallScriptBannerAll::HideBannerAdColony)
        .Method("LoadQuendraBanner", &AdCallScriptBannerAll::LoadQuendraBanner)
        .Method("ShowQuendraBanner", &AdCallScriptBannerAll::ShowQuendraBanner)
        .Method("HideQuendraBanner", &AdCallScriptBannerAll::HideQuendraBanner)
        .Method("HideBanner", &AdCallScriptBannerAll::HideBanner)
        .Method("RegisterForAdsCallbacks", &AdCallScriptBannerAll::RegisterForAdsCallbacks)
        .Method("OpenrewardedScene", &AdCallScriptBannerAll::OpenrewardedScene);
}

}  // namespace game
