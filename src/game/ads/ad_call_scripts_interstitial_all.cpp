/*
 * Sets up five ad networks, keeps interstitials requested from them and shows the first one that
 * is ready. Start goes ahead only when the internet is reachable and the active scene has the
 * configured build index; it then schedules the first full round of loads. ShowAllInterstitialAds
 * walks a table of Try functions, each reporting whether it showed an ad, and stops at the first
 * success. Network events keep the shared state current: AdColony fills land in `_ad`, closing an
 * AdMob ad builds a new one, and AppLovin failures lengthen a retry delay. Several handlers
 * capture `this`, so their connections must be dropped before the component goes.
 */
#include "game/ads/ad_call_scripts_interstitial_all.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"
#include "game/ads/ad_gate.h"
#include "game/ads/check_internet_connection.h"
#include "game/ads/test_modes_all_networks.h"
#include "game/level/async_operation_progress_example.h"
#include "packages/ads/applovin.h"
#include "packages/ads/chartboost.h"
#include "packages/ads/quendra.h"

namespace game {
namespace {

constexpr const char* kQuendraVideoPlacement = "video";

}  // namespace

// The exponent is clamped to 0..6, which bounds the result to 1..64 seconds: 3 failures give 2^3 =
// 8, 9 failures give 2^6 = 64, and a zero or negative count gives 2^0 = 1.
double AdCallScriptsInterstitialAll::RetryDelay(std::int32_t failures) {
    return std::pow(2.0, std::min(6, std::max(0, failures)));
}

// Looked up afresh at each call; a host without the TestModesAllNetworks component counts as live.
// AdMob asks again at every request, while Quendra is told once, when Start initializes it.
bool AdCallScriptsInterstitialAll::TestMode() const {
    const auto* modes = GetComponent<TestModesAllNetworks>();
    return modes && modes->isTestAdds;
}

// ----- Set-up -----

void AdCallScriptsInterstitialAll::Awake() {
    // One host serves the whole run: a host that comes with a later load of its scene leaves
    // before it brings up anything, so the networks' sessions and loaded ads stay with the first.
    for (const auto& object : GetWorld().Objects()) {
        // An earlier host can be recognised by its persistence, because a host becomes persistent
        // only after this loop has found no rival. Name and component are both tested, so an
        // unrelated object that shares just the name does not count.
        if (object.get() == &GetObject() || !object->IsPersistent()) continue;
        if (object->Name() != kAdHostName) continue;
        if (!object->GetComponent<AdCallScriptsInterstitialAll>()) continue;
        // OnEnable reads this flag and leaves Chartboost unsubscribed on a host that is leaving.
        duplicate_ = true;
        engine::Log::Info(
            "a second ad host \"AdCallScriptPrefab\" came with the scene; the first serves the "
            "run");
        GetObject().SetActive(false);
        GetWorld().Destroy(GetObject());
        // Leaving here skips DontDestroyOnLoad and also ends the walk over the object list once
        // Destroy has been called on one of its entries.
        return;
    }
    GetWorld().DontDestroyOnLoad(GetObject());
}

// Chartboost's delegates live from enable to disable, unlike `subscriptions_`, which is kept until
// OnDestroy.
void AdCallScriptsInterstitialAll::OnEnable() {
    if (!duplicate_) SetupDelegates();
}

void AdCallScriptsInterstitialAll::OnDisable() {
    chartboostDelegates_.clear();
}

// The AdMob handlers are dropped before the ad object whose events they are connected to is
// released.
void AdCallScriptsInterstitialAll::OnDestroy() {
    chartboostDelegates_.clear();
    subscriptions_.clear();
    admobHandlers_.clear();
    interstitial.reset();
}

// Both early returns come before the first SDK call, so the networks are either all set up in this
// order or not touched here.
void AdCallScriptsInterstitialAll::Start() {
    engine::World& world = GetWorld();
    if (!CheckInternetConnectionScript::isInternetConnected(world)) {
        // The label is optional: without the object, or without a Text on it, the message is
        // skipped and set-up still stops.
        if (engine::SceneObject* detail = world.Find("TextInternetDetail")) {
            if (auto* label = detail->GetComponent<engine::Text>())
                label->SetText("No Internet Connection");
        }
        return;
    }
    // With the default `buildIndexValue` of 0, only a start in the scene of build index 0 goes on
    // to the networks.
    if (Service<engine::SceneManager>().ActiveScene().buildIndex != buildIndexValue) return;

    ads::Quendra::Of(world).Initialize(QuendraGameID, TestMode());

    ads::admob::MobileAds::SetiOSAppPauseOnBackground(world, true);
    ads::admob::MobileAds::Initialize(world, [] {});
    // AdMob gets its first request here, ahead of the delayed round, which later replaces this ad
    // object with a new one.
    RequestInterstitial();

    ads::MaxSdk& max = ads::MaxSdk::Of(world);
    subscriptions_.push_back(max.OnSdkInitializedEvent.Add([] {}));
    // AppLovin needs its key before InitializeSdk, so these two calls keep this order.
    max.SetSdkKey(AppLovinSDKKey);
    max.InitializeSdk();

    ads::Chartboost::Of(world).SetAutoCacheAds(true);

    // The zones are configured and the handlers connected before the first RequestAd, which comes
    // with the delayed round below. A fill arriving without a handler would never reach `_ad`.
    ConfigureAds();
    RegisterForAdsCallbacks();

    // The method is given as text that the compiler does not check, so renaming LoadAllAdsAuto
    // means changing this literal too.
    Invoke("LoadAllAdsAuto", 2.5);
}

// Every entry of `AllzoneIds` is configured, although RequestAd asks only for the first.
void AdCallScriptsInterstitialAll::ConfigureAds() {
    ads::AdColony::AppOptions options;
    options.userId = "foo";
    options.adOrientation = 2;
    ads::AdColony::Of(GetWorld()).Configure(AdColonyApID, options, AllzoneIds);
}

// Meant to run once per manager: each call appends another pair of connections, and Start makes
// that one call.
void AdCallScriptsInterstitialAll::RegisterForAdsCallbacks() {
    ads::AdColony& colony = ads::AdColony::Of(GetWorld());
    // The latest fill wins. Assigning over `_ad` gives up only this manager's share of the earlier
    // ad.
    subscriptions_.push_back(colony.OnRequestInterstitial.Add(
        [this](const std::shared_ptr<ads::AdColony::InterstitialAd>& ad) { _ad = ad; }));
    subscriptions_.push_back(
        colony.OnExpiring.Add([this](const std::shared_ptr<ads::AdColony::InterstitialAd>& ad) {
            // The request repeats the expiring ad's own zone; `_ad` changes only when the new fill
            // arrives.
            ads::AdColony::Of(GetWorld()).RequestInterstitialAd(ad->ZoneId(), std::nullopt);
        }));
}

void AdCallScriptsInterstitialAll::SetupDelegates() {
    // Chartboost's delegates, each heard and left alone: the manager relies on HasInterstitial.
    ads::Chartboost& cb = ads::Chartboost::Of(GetWorld());
    auto& d = chartboostDelegates_;
    // Emptied first, so that enabling the host again, or calling this by name, does not stack a
    // second set of delegates.
    d.clear();
    d.push_back(cb.didInitialize.Add([](bool) {}));
    d.push_back(cb.didFailToLoadInterstitial.Add([](const std::string&, int) {}));
    d.push_back(cb.didDismissInterstitial.Add([](const std::string&) {}));
    d.push_back(cb.didCloseInterstitial.Add([](const std::string&) {}));
    d.push_back(cb.didClickInterstitial.Add([](const std::string&) {}));
    d.push_back(cb.didCacheInterstitial.Add([](const std::string&) {}));
    d.push_back(cb.didDisplayInterstitial.Add([](const std::string&) {}));
    d.push_back(cb.didFailToRecordClick.Add([](const std::string&, int) {}));
    d.push_back(cb.didFailToLoadRewardedVideo.Add([](const std::string&, int) {}));
    d.push_back(cb.didDismissRewardedVideo.Add([](const std::string&) {}));
    d.push_back(cb.didCloseRewardedVideo.Add([](const std::string&) {}));
    d.push_back(cb.didClickRewardedVideo.Add([](const std::string&) {}));
    d.push_back(cb.didCacheRewardedVideo.Add([](const std::string&) {}));
    d.push_back(cb.didCompleteRewardedVideo.Add([](const std::string&, int) {}));
    d.push_back(cb.didDisplayRewardedVideo.Add([](const std::string&) {}));
    d.push_back(cb.didPauseClickForConfirmation.Add([] {}));
    d.push_back(cb.willDisplayVideo.Add([](const std::string&) {}));
}

// ----- Loads -----

void AdCallScriptsInterstitialAll::LoadAllAdsAuto() {
    // Quendra has no load step in this round; its ads are only tested for readiness when one is to
    // be shown. The AppLovin call also connects that network's handlers the first time it runs.
    RequestInterstitial();
    LoadChartboostInterstitial();
    LoadApLovinInterstitial();
    RequestAd();
}

void AdCallScriptsInterstitialAll::RequestInterstitial() {
    const std::string unit = TestMode() ? ads::admob::kTestInterstitialUnit : AdmobInterstitialID;
    // An AdMob interstitial object serves for one showing, so each request builds a new one, and
    // the old ad is destroyed before its pointer is replaced.
    if (interstitial) interstitial->Destroy();
    interstitial = std::make_unique<ads::admob::InterstitialAd>(GetWorld(), unit);
    // The handlers go with the ad object they were subscribed to.
    admobHandlers_.clear();
    admobHandlers_.push_back(
        interstitial->OnAdLoaded.Add([] { engine::Log::Info("HandleAdLoaded event received"); }));
    admobHandlers_.push_back(interstitial->OnAdFailedToLoad.Add([](const ads::admob::AdError&) {}));
    admobHandlers_.push_back(
        interstitial->OnAdOpening.Add([] { engine::Log::Info("HandleAdOpened event received"); }));
    admobHandlers_.push_back(interstitial->OnAdClosed.Add([this] {
        engine::Log::Info("HandleAdClosed event received");
        RequestInterstitial();
    }));
    // Loading comes last so that the handlers above are connected before the ad can raise an
    // event.
    interstitial->LoadAd(ads::admob::AdRequest{});
}

// Shows AdMob alone, outside the waterfall. The pointer is null before the first request and again
// after DestroyInstersialAdmob.
void AdCallScriptsInterstitialAll::ShowInstersialAdmob() {
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

void AdCallScriptsInterstitialAll::DestroyInstersialAdmob() {
    // Emptied as well as destroyed, so that nothing addresses the destroyed ad afterwards.
    if (interstitial) interstitial->Destroy();
    admobHandlers_.clear();
    interstitial.reset();
}

// Serves as the first load, as the retry that the failure handler schedules by name, and as the
// reload after TryAppLovin has shown an ad.
void AdCallScriptsInterstitialAll::LoadApLovinInterstitial() {
    ads::MaxSdk& max = ads::MaxSdk::Of(GetWorld());
    if (!appLovinSubscribed_) {
        // Once per manager, not at every load, so that each event reaches its handler once.
        appLovinSubscribed_ = true;
        using Info = ads::MaxSdk::AdInfo;
        using Error = ads::MaxSdk::ErrorInfo;
        // A successful load ends the run of failures, so the next failure starts again from the
        // shortest wait.
        subscriptions_.push_back(max.OnInterstitialLoadedEvent.Add(
            [this](const std::string&, const Info&) { retryAttempt = 0; }));
        subscriptions_.push_back(
            max.OnInterstitialLoadFailedEvent.Add([this](const std::string&, const Error&) {
                // Counted before the delay is worked out: starting from 0, the first failure waits
                // 2^1 = 2 s, the second 4 s, and the sixth and later ones 64 s.
                ++retryAttempt;
                Invoke("LoadApLovinInterstitial", RetryDelay(retryAttempt));
            }));
        subscriptions_.push_back(
            max.OnInterstitialDisplayedEvent.Add([](const std::string&, const Info&) {}));
        subscriptions_.push_back(
            max.OnInterstitialClickedEvent.Add([](const std::string&, const Info&) {}));
        // The next ad is loaded once the current one is hidden, for the unit the event names.
        subscriptions_.push_back(
            max.OnInterstitialHiddenEvent.Add([this](const std::string& unit, const Info&) {
                ads::MaxSdk::Of(GetWorld()).LoadInterstitial(unit);
            }));
        // An ad that could not be displayed is replaced in the same way as one that was shown and
        // hidden.
        subscriptions_.push_back(max.OnInterstitialAdFailedToDisplayEvent.Add(
            [this](const std::string& unit, const Error&, const Info&) {
                ads::MaxSdk::Of(GetWorld()).LoadInterstitial(unit);
            }));
    }
    max.LoadInterstitial(adUnitId);
}

// Requests no reload itself; the hidden and failed-to-display handlers do that once
// LoadApLovinInterstitial has connected them.
void AdCallScriptsInterstitialAll::ShowApLovinInterstitial() {
    ads::MaxSdk& max = ads::MaxSdk::Of(GetWorld());
    if (max.IsInterstitialReady(adUnitId)) max.ShowInterstitial(adUnitId);
}

// Caching, the readiness test and showing must all use the same location, or HasInterstitial would
// ask about one that this manager never caches.
void AdCallScriptsInterstitialAll::LoadChartboostInterstitial() {
    ads::Chartboost::Of(GetWorld()).CacheInterstitial(ads::Chartboost::kDefaultLocation);
}

void AdCallScriptsInterstitialAll::ShowChartboostInterstitial() {
    ads::Chartboost& cb = ads::Chartboost::Of(GetWorld());
    // With nothing cached the call ends here and requests nothing; otherwise the next ad is cached
    // right after the show.
    if (!cb.HasInterstitial(ads::Chartboost::kDefaultLocation)) return;
    cb.ShowInterstitial(ads::Chartboost::kDefaultLocation);
    LoadChartboostInterstitial();
}

void AdCallScriptsInterstitialAll::RequestAd() {
    // Calling front() on an empty vector is undefined behaviour, so a manager without zones
    // requests nothing.
    if (AllzoneIds.empty()) return;
    ads::AdColony::Of(GetWorld()).RequestInterstitialAd(AllzoneIds.front(), std::nullopt);
}

// The request is made even when PlayAd had nothing to show, so a call without an ad still starts a
// load.
void AdCallScriptsInterstitialAll::ShowAdColonyInterstitial() {
    PlayAd();
    RequestAd();
}

void AdCallScriptsInterstitialAll::PlayAd() {
    if (_ad) ads::AdColony::Of(GetWorld()).ShowAd(_ad);
}

void AdCallScriptsInterstitialAll::ShowInstersialQuendraAd() {
    ads::Quendra& quendra = ads::Quendra::Of(GetWorld());
    // Shows a named placement, whereas TryQuendra calls Show without one; both rely on the same
    // general readiness test.
    if (quendra.IsReady()) quendra.Show(kQuendraVideoPlacement);
}

// ----- The waterfall -----

bool AdCallScriptsInterstitialAll::TryQuendra() {
    // The only step of the waterfall that requests nothing after showing.
    ads::Quendra& quendra = ads::Quendra::Of(GetWorld());
    if (!quendra.IsReady()) return false;
    quendra.Show();
    return true;
}

bool AdCallScriptsInterstitialAll::TryAdmob() {
    // An ad still loading has an object but is not loaded, so the waterfall moves on to the next
    // network.
    if (!interstitial || !interstitial->IsLoaded()) return false;
    interstitial->Show();
    // AdMob's own reload follows from its closed handler.
    LoadChartboostInterstitial();
    return true;
}

bool AdCallScriptsInterstitialAll::TryAppLovin() {
    ads::MaxSdk& max = ads::MaxSdk::Of(GetWorld());
    // Success is decided by readiness alone. If the display fails afterwards, the event handler
    // loads a new ad; the waterfall does not resume with the next network.
    if (!max.IsInterstitialReady(adUnitId)) return false;
    max.ShowInterstitial(adUnitId);
    LoadApLovinInterstitial();
    return true;
}

bool AdCallScriptsInterstitialAll::TryChartboost() {
    ads::Chartboost& cb = ads::Chartboost::Of(GetWorld());
    if (!cb.HasInterstitial(ads::Chartboost::kDefaultLocation)) return false;
    cb.ShowInterstitial(ads::Chartboost::kDefaultLocation);
    // RequestInterstitial destroys the current AdMob ad. In all three orders TryAdmob has already
    // returned false by now, so no ad that was ready then is lost; an order with Chartboost ahead
    // of AdMob would break this.
    RequestInterstitial();
    LoadChartboostInterstitial();
    return true;
}

bool AdCallScriptsInterstitialAll::TryAdColony() {
    // Holding a fill is the whole readiness test here; the pointer is null until the first one
    // arrives.
    if (!_ad) return false;
    ads::AdColony::Of(GetWorld()).ShowAd(_ad);
    RequestAd();
    return true;
}

void AdCallScriptsInterstitialAll::ShowAllInterstitialAds() {
    using Try = bool (AdCallScriptsInterstitialAll::*)();
    // Rows are indexed by the numeric value of `AddsEnum` and tried from left to right. With order
    // 1, no AdMob ad loaded and Quendra ready, TryAdmob returns false, TryQuendra shows its ad,
    // and the other three are not called. A new enumerator needs a row here and a wider range
    // check below.
    static constexpr Try kOrders[3][5] = {
        {&AdCallScriptsInterstitialAll::TryQuendra, &AdCallScriptsInterstitialAll::TryAdmob,
         &AdCallScriptsInterstitialAll::TryAppLovin, &AdCallScriptsInterstitialAll::TryChartboost,
         &AdCallScriptsInterstitialAll::TryAdColony},
        {&AdCallScriptsInterstitialAll::TryAdmob, &AdCallScriptsInterstitialAll::TryQuendra,
         &AdCallScriptsInterstitialAll::TryAppLovin, &AdCallScriptsInterstitialAll::TryChartboost,
         &AdCallScriptsInterstitialAll::TryAdColony},
        {&AdCallScriptsInterstitialAll::TryAppLovin, &AdCallScriptsInterstitialAll::TryQuendra,
         &AdCallScriptsInterstitialAll::TryAdmob, &AdCallScriptsInterstitialAll::TryChartboost,
         &AdCallScriptsInterstitialAll::TryAdColony},
    };
    const auto order = static_cast<std::int32_t>(SelectAddOrder);
    // The value is a registered field, so it may lie outside the enumeration; such a value shows
    // nothing instead of indexing past the table.
    if (order < 0 || order > 2) return;
    // Each Try returns false before making any request, so when no network is ready the call ends
    // without a load.
    for (const Try attempt : kOrders[order]) {
        if ((this->*attempt)()) return;
    }
}

// ----- Scenes -----

void AdCallScriptsInterstitialAll::OpenNextSceneAsync(const std::string& LevelName) {
    engine::SceneObject* panel = loadingBarPanel.Get();
    // Without a panel the scene is not changed at all, because the load is started by the panel's
    // own component.
    if (!panel) return;
    panel->SetActive(true);
    if (auto* progress = panel->GetComponent<AsyncOperationProgressExample>()) {
        progress->LoadButton(LevelName);
    }
}

// Loads the scene directly, with no progress panel.
void AdCallScriptsInterstitialAll::openNextSceneNormal(const std::string& levelname) {
    Service<engine::SceneManager>().LoadScene(levelname);
}

// These strings are how code outside the class reaches its members: the ad gate calls
// ShowAllInterstitialAds and finds `loadingBarPanel` by name, so a rename must be made there as
// well. The live ad objects, `interstitial` and `_ad`, are run-time state and stay unregistered.
HS_REGISTER_TYPE(AdCallScriptsInterstitialAll) {
    type.Field("SelectAddOrder", &AdCallScriptsInterstitialAll::SelectAddOrder)
        .Field("loadingBarPanel", &AdCallScriptsInterstitialAll::loadingBarPanel)
        .Field("buildIndexValue", &AdCallScriptsInterstitialAll::buildIndexValue)
        .Field("QuendraGameID", &AdCallScriptsInterstitialAll::QuendraGameID)
        .Field("AdmobInterstitialID", &AdCallScriptsInterstitialAll::AdmobInterstitialID)
        .Field("AppLovinSDKKey", &AdCallScriptsInterstitialAll::AppLovinSDKKey)
        .Field("adUnitId", &AdCallScriptsInterstitialAll::adUnitId)
        .Field("retryAttempt", &AdCallScriptsInterstitialAll::retryAttempt)
        .Field("AdColonyApID", &AdCallScriptsInterstitialAll::AdColonyApID)
        .Field("AllzoneIds", &AdCallScriptsInterstitialAll::AllzoneIds)
        .Field("ReadThis", &AdCallScriptsInterstitialAll::ReadThis)
        .Field("CallingCode", &AdCallScriptsInterstitialAll::CallingCode)
        .Field("YourNotes", &AdCallScriptsInterstitialAll::YourNotes)
        .Method("ShowAllInterstitialAds", &AdCallScriptsInterstitialAll::ShowAllInterstitialAds)
        .Method("LoadAllAdsAuto", &AdCallScriptsInterstitialAll::LoadAllAdsAuto)
        .Method("RequestInterstitial", &AdCallScriptsInterstitialAll::RequestInterstitial)
        .Method("LoadInstersialAdmob", &AdCallScriptsInterstitialAll::LoadInstersialAdmob)
        .Method("ShowInstersialAdmob", &AdCallScriptsInterstitialAll::ShowInstersialAdmob)
        .Method("DestroyInstersialAdmob", &AdCallScriptsInterstitialAll::DestroyInstersialAdmob)
        .Method("LoadApLovinInterstitial", &AdCallScriptsInterstitialAll::LoadApLovinInterstitial)
        .Method("ShowApLovinInterstitial", &AdCallScriptsInterstitialAll::ShowApLovinInterstitial)
        .Method("LoadChartboostInterstitial",
                &AdCallScriptsInterstitialAll::LoadChartboostInterstitial)
        .Method("ShowChartboostInterstitial",
                &AdCallScriptsInterstitialAll::ShowChartboostInterstitial)
        .Method("RequestAd", &AdCallScriptsInterstitialAll::RequestAd)
        .Method("LoadAdColonyInterstitial", &AdCallScriptsInterstitialAll::LoadAdColonyInterstitial)
        .Method("ShowAdColonyInterstitial", &AdCallScriptsInterstitialAll::ShowAdColonyInterstitial)
        .Method("PlayAd", &AdCallScriptsInterstitialAll::PlayAd)
        .Method("ShowInstersialQuendraAd", &AdCallScriptsInterstitialAll::ShowInstersialQuendraAd)
        .Method("ConfigureAds", &AdCallScriptsInterstitialAll::ConfigureAds)
        .Method("RegisterForAdsCallbacks", &AdCallScriptsInterstitialAll::RegisterForAdsCallbacks)
        .Method("SetupDelegates", &AdCallScriptsInterstitialAll::SetupDelegates)
        .Method("OpenNextSceneAsync", &AdCallScriptsInterstitialAll::OpenNextSceneAsync)
        .Method("openNextSceneNormal", &AdCallScriptsInterstitialAll::openNextSceneNormal);
}

}  // namespace game
