/*
 * Presents AdMob's interstitial, banner and rewarded objects on top of AdBackend, each object
 * serving one ad unit. LoadAd sends a request whose answer is stored or attached to the banner and
 * then raised as a signal. Show drives the full-screen playback or the banner's visibility, and
 * Destroy gives up what the object holds for good. Request and playback callbacks hold a watch on
 * the object's lifetime, since they may run after it is gone. MobileAds keeps its own small state
 * per world.
 */
#include "packages/ads/admob.h"

#include <fmt/format.h>

#include "engine/core/services.h"
#include "engine/core/world.h"

namespace ads::admob {
namespace {

constexpr Network kAdMob = Network::AdMob;

// The SDK's run-long state in a world.
struct SdkState {
    // Reported by IsInitialized; the ad classes load and show without consulting it.
    bool initialized = false;
    bool pauseOnBackground = false;
};

// The first call in a world creates the state with its defaults, so IsInitialized may be asked
// before Initialize and gives false.
SdkState& StateOf(engine::World& world) {
    return world.GetServices().FindOrEmplace<SdkState>();
}

// Puts the unit after the event: "loaded" for unit "u1" becomes "loaded (u1)".
void Note(AdBackend& backend, Format format, const std::string& unit, std::string_view what) {
    backend.Note(kAdMob, format, fmt::format("{} ({})", what, unit));
}

}  // namespace

// Turns the backend's failure into the code and message handlers receive. A forced failure passes
// its own number through: code 7 gives {7, "Error 7."}.
AdError ErrorOf(const AdBackend::Answer& answer) {
    switch (answer.failure) {
        case AdBackend::Failure::None:
            return {};
        case AdBackend::Failure::NoFill:
            return {3, "No fill."};
        case AdBackend::Failure::NoNetwork:
            return {2, "Network error."};
        case AdBackend::Failure::InvalidUnit:
            return {1, "Invalid request: the ad unit id is not valid."};
        case AdBackend::Failure::Forced:
            return {answer.code, fmt::format("Error {}.", answer.code)};
    }
    return {0, "Internal error."};
}

// ----- MobileAds -----

void MobileAds::Initialize(engine::World& world, std::function<void()> onInitialized) {
    AdBackend& backend = AdBackend::Of(world);
    backend.Note(kAdMob, Format::Interstitial, "initialize");
    // The flag is set before the callback runs, so IsInitialized is already true inside it. An
    // empty function is accepted. The task refers to the world, which must still exist when it
    // runs.
    backend.Post([&world, onInitialized = std::move(onInitialized)] {
        StateOf(world).initialized = true;
        if (onInitialized) onInitialized();
    });
}

bool MobileAds::IsInitialized(engine::World& world) {
    return StateOf(world).initialized;
}

void MobileAds::SetiOSAppPauseOnBackground(engine::World& world, bool pause) {
    StateOf(world).pauseOnBackground = pause;
}

// ----- InterstitialAd -----

InterstitialAd::InterstitialAd(engine::World& world, std::string unitId)
    : backend_(AdBackend::Of(world)), unit_(std::move(unitId)) {}

InterstitialAd::~InterstitialAd() {
    Destroy();
}

void InterstitialAd::LoadAd(const AdRequest&) {
    if (destroyed_) return;
    // Lets go of the ad from an earlier load first, so the object stops being loaded until a new
    // answer fills it. An id of 0 stands for no ad.
    if (ad_ != 0) backend_.Discard(ad_);
    ad_ = 0;
    backend_.CountLoad(kAdMob, Format::Interstitial);
    backend_.Request(
        kAdMob, Format::Interstitial, unit_,
        [this, &backend = backend_, alive = lifetime_.Watch()](const AdBackend::Answer& answer) {
            // Once the object is gone only the backend, a service of the world that
            // outlives it, may be touched.
            if (alive.expired() || destroyed_) {
                // No object will take this ad, so it is discarded here. The captured backend is
                // used because reading backend_ would go through a this that may be gone.
                if (answer.Filled()) backend.Discard(answer.ad);
                return;
            }
            if (answer.Filled()) {
                // Stored before OnAdLoaded is raised, so a handler can call Show straight away.
                ad_ = answer.ad;
                Note(backend_, Format::Interstitial, unit_, "loaded");
                OnAdLoaded.Raise();
            } else {
                const AdError error = ErrorOf(answer);
                Note(backend_, Format::Interstitial, unit_,
                     fmt::format("failed to load: {}", error.message));
                OnAdFailedToLoad.Raise(error);
            }
        });
}

bool InterstitialAd::IsLoaded() const {
    // Holding an id is not enough: the backend may have ended the ad's life since it was filled,
    // and ad_ is not cleared when that happens.
    return !destroyed_ && ad_ != 0 && backend_.IsLive(ad_);
}

void InterstitialAd::Show() {
    // Returns silently when nothing is ready, where RewardedAd raises OnAdFailedToShow.
    if (!IsLoaded()) return;
    // Counted before the attempt, so a show that the backend refuses is included.
    backend_.CountShow(kAdMob, Format::Interstitial);
    AdBackend::Playback playback;
    auto alive = lifetime_.Watch();
    playback.opened = [this, alive] {
        if (alive.expired()) return;
        Note(backend_, Format::Interstitial, unit_, "opening");
        OnAdOpening.Raise();
    };
    // The flag for watching to the end is ignored, as an interstitial has no reward to decide.
    playback.closed = [this, alive](bool) {
        if (alive.expired()) return;
        Note(backend_, Format::Interstitial, unit_, "closed");
        OnAdClosed.Raise();
    };
    std::string why;
    // A refusal is noted with its reason; no signal tells the game.
    if (!backend_.ShowFullScreen(ad_, std::move(playback), why)) {
        Note(backend_, Format::Interstitial, unit_, "not shown: " + why);
    }
}

// Safe to repeat, as the destructor does after an explicit call. The flag is permanent: later
// LoadAd and Show calls do nothing, and an answer still on its way is discarded.
void InterstitialAd::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (ad_ != 0) backend_.Discard(ad_);
    ad_ = 0;
}

// ----- BannerView -----

namespace {

BannerSlot SlotOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return BannerSlot::TopCenter;
        case AdPosition::Bottom:
            return BannerSlot::BottomCenter;
        case AdPosition::TopLeft:
            return BannerSlot::TopLeft;
        case AdPosition::TopRight:
            return BannerSlot::TopRight;
        case AdPosition::BottomLeft:
            return BannerSlot::BottomLeft;
        case AdPosition::BottomRight:
            return BannerSlot::BottomRight;
        case AdPosition::Center:
            return BannerSlot::Center;
    }
    return BannerSlot::TopCenter;
}

BannerSize SizeOf(AdSize size) {
    // A width of 0 means the screen's full width, so SmartBanner spans it at the same height of
    // 100 as the others.
    return size == AdSize::SmartBanner ? BannerSize{0.0f, 100.0f} : BannerSize{640.0f, 100.0f};
}

}  // namespace

BannerView::BannerView(engine::World& world, std::string unitId, AdSize size, AdPosition position)
    : backend_(AdBackend::Of(world)), unit_(std::move(unitId)) {
    // The banner is registered at construction, so Show and Hide have a valid id before any load.
    banner_ = backend_.AddBanner(kAdMob, unit_, SlotOf(position), SizeOf(size));
}

BannerView::~BannerView() {
    Destroy();
}

// Unlike the full-screen ads, a reload leaves the current banner alone until the answer comes. A
// failed load does not touch it either.
void BannerView::LoadAd(const AdRequest&) {
    if (destroyed_) return;
    backend_.CountLoad(kAdMob, Format::Banner);
    backend_.Request(
        kAdMob, Format::Banner, unit_,
        [this, &backend = backend_, alive = lifetime_.Watch()](const AdBackend::Answer& answer) {
            if (alive.expired() || destroyed_) {
                if (answer.Filled()) backend.Discard(answer.ad);
                return;
            }
            if (answer.Filled()) {
                // The ad is attached before the strip is shown. A fill turns the strip visible
                // even if Hide was called while the request was pending, and it does so without
                // CountShow.
                backend_.SetBannerAd(banner_, answer.ad);
                // The SDK's banners show themselves when they load.
                backend_.SetBannerVisible(banner_, true);
                Note(backend_, Format::Banner, unit_, "loaded");
                OnAdLoaded.Raise();
            } else {
                const AdError error = ErrorOf(answer);
                Note(backend_, Format::Banner, unit_,
                     fmt::format("failed to load: {}", error.message));
                OnAdFailedToLoad.Raise(error);
            }
        });
}

void BannerView::Show() {
    if (destroyed_) return;
    // Each call counts, even when the strip is already visible or no ad has loaded yet.
    backend_.CountShow(kAdMob, Format::Banner);
    backend_.SetBannerVisible(banner_, true);
}

void BannerView::Hide() {
    if (destroyed_) return;
    backend_.CountHide(kAdMob, Format::Banner);
    backend_.SetBannerVisible(banner_, false);
}

bool BannerView::IsVisible() const {
    return !destroyed_ && backend_.BannerVisible(banner_);
}

void BannerView::Destroy() {
    if (destroyed_) return;
    // Set before the banner is removed; from then on the other methods return early and do not use
    // the removed id.
    destroyed_ = true;
    backend_.RemoveBanner(banner_);
}

// ----- RewardedAd -----

RewardedAd::RewardedAd(engine::World& world, std::string unitId)
    : backend_(AdBackend::Of(world)), unit_(std::move(unitId)) {}

RewardedAd::~RewardedAd() {
    Destroy();
}

void RewardedAd::LoadAd(const AdRequest&) {
    if (destroyed_) return;
    // As with interstitials, the ad held from before is discarded, so a failed reload leaves
    // nothing to show.
    if (ad_ != 0) backend_.Discard(ad_);
    ad_ = 0;
    backend_.CountLoad(kAdMob, Format::Rewarded);
    backend_.Request(
        kAdMob, Format::Rewarded, unit_,
        [this, &backend = backend_, alive = lifetime_.Watch()](const AdBackend::Answer& answer) {
            if (alive.expired() || destroyed_) {
                if (answer.Filled()) backend.Discard(answer.ad);
                return;
            }
            if (answer.Filled()) {
                ad_ = answer.ad;
                Note(backend_, Format::Rewarded, unit_, "loaded");
                OnAdLoaded.Raise();
            } else {
                const AdError error = ErrorOf(answer);
                Note(backend_, Format::Rewarded, unit_,
                     fmt::format("failed to load: {}", error.message));
                OnAdFailedToLoad.Raise(error);
            }
        });
}

bool RewardedAd::IsLoaded() const {
    return !destroyed_ && ad_ != 0 && backend_.IsLive(ad_);
}

// A destroyed object stays silent, while one without a live ad reports error 4 through
// OnAdFailedToShow.
void RewardedAd::Show() {
    if (destroyed_) return;
    auto alive = lifetime_.Watch();
    if (!IsLoaded()) {
        // The error goes through Post instead of being raised directly here, and the watch covers
        // the object being destroyed before the task runs.
        backend_.Post([this, alive] {
            if (alive.expired()) return;
            OnAdFailedToShow.Raise(AdError{4, "The ad is not ready to be shown."});
        });
        return;
    }
    backend_.CountShow(kAdMob, Format::Rewarded);
    AdBackend::Playback playback;
    playback.opened = [this, alive] {
        if (alive.expired()) return;
        Note(backend_, Format::Rewarded, unit_, "opening");
        OnAdOpening.Raise();
    };
    // The reward hangs on this callback alone. The closed callback ignores how the video ended, so
    // leaving early raises OnAdClosed with no signal about a refused reward.
    playback.finished = [this, alive] {
        if (alive.expired()) return;
        Note(backend_, Format::Rewarded, unit_, "earned reward");
        OnUserEarnedReward.Raise(Reward{});
    };
    playback.closed = [this, alive](bool) {
        if (alive.expired()) return;
        Note(backend_, Format::Rewarded, unit_, "closed");
        OnAdClosed.Raise();
    };
    std::string why;
    if (!backend_.ShowFullScreen(ad_, std::move(playback), why)) {
        Note(backend_, Format::Rewarded, unit_, "failed to show: " + why);
        // The reason is captured by copy because the local string is gone once Show returns.
        backend_.Post([this, alive, why] {
            if (alive.expired()) return;
            OnAdFailedToShow.Raise(AdError{4, why});
        });
    }
}

// Same rule as for interstitials: the first call discards the held ad, and repeats do nothing.
void RewardedAd::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (ad_ != 0) backend_.Discard(ad_);
    ad_ = 0;
}

}  // namespace ads::admob
