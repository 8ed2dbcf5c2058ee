#include "packages/ads/admob.h"

#include <fmt/format.h>

#include "engine/core/services.h"
#include "engine/core/world.h"

namespace ads::admob {
namespace {

constexpr Network kAdMob = Network::AdMob;

// The SDK's run-long state in a world.
struct SdkState {
    bool initialized = false;
    bool pauseOnBackground = false;
};

SdkState& StateOf(engine::World& world) {
    return world.GetServices().FindOrEmplace<SdkState>();
}

void Note(AdBackend& backend, Format format, const std::string& unit, std::string_view what) {
    backend.Note(kAdMob, format, fmt::format("{} ({})", what, unit));
}

}  // namespace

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

// ----- Full-screen ads -----

namespace detail {

FullScreenAd::FullScreenAd(engine::World& world, std::string unitId, Format format)
    : backend_(AdBackend::Of(world)), unit_(std::move(unitId)), format_(format) {}

FullScreenAd::~FullScreenAd() {
    Destroy();
}

void FullScreenAd::Note(std::string_view what) const {
    admob::Note(backend_, format_, unit_, what);
}

void FullScreenAd::LoadAd(const AdRequest&) {
    if (destroyed_) return;
    if (ad_ != 0) backend_.Discard(ad_);
    ad_ = 0;
    backend_.CountLoad(kAdMob, format_);
    backend_.Request(
        kAdMob, format_, unit_,
        [this, backend = &backend_, alive = lifetime_.Watch()](const AdBackend::Answer& answer) {
            // Gone or destroyed meanwhile: the ad is let go through the backend,
            // which outlives the ad object.
            if (alive.expired() || destroyed_) {
                if (answer.Filled()) backend->Discard(answer.ad);
                return;
            }
            if (answer.Filled()) {
                ad_ = answer.ad;
                Note("loaded");
                OnAdLoaded.Raise();
            } else {
                const AdError error = ErrorOf(answer);
                Note(fmt::format("failed to load: {}", error.message));
                OnAdFailedToLoad.Raise(error);
            }
        });
}

bool FullScreenAd::IsLoaded() const {
    return !destroyed_ && ad_ != 0 && backend_.IsLive(ad_);
}

bool FullScreenAd::Play(std::function<void()> finished, std::string& why) {
    if (!IsLoaded()) return why = "the ad is not ready to be shown", false;
    auto alive = lifetime_.Watch();
    AdBackend::Playback playback;
    playback.opened = [this, alive] {
        if (alive.expired()) return;
        Note("opening");
        OnAdOpening.Raise();
    };
    playback.finished = std::move(finished);
    playback.closed = [this, alive](bool) {
        if (alive.expired()) return;
        Note("closed");
        OnAdClosed.Raise();
    };
    if (!backend_.ShowFullScreen(ad_, std::move(playback), why)) return false;
    backend_.CountShow(kAdMob, format_);
    return true;
}

void FullScreenAd::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (ad_ != 0) backend_.Discard(ad_);
    ad_ = 0;
}

}  // namespace detail

InterstitialAd::InterstitialAd(engine::World& world, std::string unitId)
    : FullScreenAd(world, std::move(unitId), Format::Interstitial) {}

void InterstitialAd::Show() {
    std::string why;
    if (IsLoaded() && !Play(nullptr, why)) Note("not shown: " + why);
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
    return size == AdSize::SmartBanner ? BannerSize{0.0f, 100.0f} : BannerSize{640.0f, 100.0f};
}

}  // namespace

BannerView::BannerView(engine::World& world, std::string unitId, AdSize size, AdPosition position)
    : backend_(AdBackend::Of(world)), unit_(std::move(unitId)) {
    banner_ = backend_.AddBanner(kAdMob, unit_, SlotOf(position), SizeOf(size));
}

BannerView::~BannerView() {
    Destroy();
}

void BannerView::LoadAd(const AdRequest&) {
    if (destroyed_) return;
    backend_.CountLoad(kAdMob, Format::Banner);
    backend_.Request(
        kAdMob, Format::Banner, unit_,
        [this, backend = &backend_, alive = lifetime_.Watch()](const AdBackend::Answer& answer) {
            // Gone or destroyed meanwhile: the ad is let go (through the backend,
            // which outlives the ad object).
            if (alive.expired() || destroyed_) {
                if (answer.Filled()) backend->Discard(answer.ad);
                return;
            }
            if (answer.Filled()) {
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
    destroyed_ = true;
    backend_.RemoveBanner(banner_);
}

// ----- RewardedAd -----

RewardedAd::RewardedAd(engine::World& world, std::string unitId)
    : FullScreenAd(world, std::move(unitId), Format::Rewarded) {}

void RewardedAd::Show() {
    if (destroyed_) return;
    auto alive = lifetime_.Watch();
    std::string why;
    const bool shown = Play(
        [this, alive] {
            if (alive.expired()) return;
            Note("earned reward");
            OnUserEarnedReward.Raise(Reward{});
        },
        why);
    if (shown) return;
    Note("failed to show: " + why);
    backend_.Post([this, alive, why] {
        if (!alive.expired()) OnAdFailedToShow.Raise(AdError{4, why});
    });
}

}  // namespace ads::admob
