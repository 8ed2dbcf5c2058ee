/*
 * Carries out the MaxSdk calls on the world's AdBackend, keeping for each ad unit id the backend's
 * id of its ad or banner. Interstitials and rewarded ads share Load, Ready and Show, with EventsOf
 * choosing the signals and the map for the format; banners have steps of their own. Loading needs
 * a finished InitializeSdk, and a full-screen ad can be shown only after its load has been
 * answered with a fill. Outcomes reach the game later, through callbacks given to the backend.
 * Those callbacks first check a watch on lifetime_, so they do nothing once the SDK object is
 * gone.
 */
#include "packages/ads/applovin.h"

#include <fmt/format.h>

#include "engine/core/services.h"
#include "engine/core/world.h"

namespace ads {
namespace {

constexpr Network kAppLovin = Network::AppLovin;

// Maps nine positions onto seven slots: the backend's slots used here have one centre, so
// CenterLeft and CenterRight end up in the same place as Centered.
BannerSlot SlotOf(MaxSdk::BannerPosition position) {
    using P = MaxSdk::BannerPosition;
    switch (position) {
        case P::TopLeft:
            return BannerSlot::TopLeft;
        case P::TopCenter:
            return BannerSlot::TopCenter;
        case P::TopRight:
            return BannerSlot::TopRight;
        case P::Centered:
        case P::CenterLeft:
        case P::CenterRight:
            return BannerSlot::Center;
        case P::BottomLeft:
            return BannerSlot::BottomLeft;
        case P::BottomCenter:
            return BannerSlot::BottomCenter;
        case P::BottomRight:
            return BannerSlot::BottomRight;
    }
    // Reached only by a number outside the enum, since the switch covers the named positions.
    return BannerSlot::BottomCenter;
}

}  // namespace

MaxSdk::MaxSdk(engine::World& world) : backend_(AdBackend::Of(world)) {}

MaxSdk& MaxSdk::Of(engine::World& world) {
    return world.GetServices().FindOrEmplace<MaxSdk>(world);
}

// Turns the backend's reason into the SDK's code and message. A forced failure keeps the number it
// was given, so 500 becomes code 500 with "Error 500"; an answer without a failure gives code 0
// and an empty message.
MaxSdk::ErrorInfo MaxSdk::ErrorOf(const AdBackend::Answer& answer) {
    switch (answer.failure) {
        case AdBackend::Failure::None:
            return {};
        case AdBackend::Failure::NoFill:
            return {204, "No fill"};
        case AdBackend::Failure::NoNetwork:
            return {-1009, "No network"};
        case AdBackend::Failure::InvalidUnit:
            return {-5603, "Invalid ad unit id"};
        case AdBackend::Failure::Forced:
            return {answer.code, fmt::format("Error {}", answer.code)};
    }
    return {-1, "Unspecified error"};
}

void MaxSdk::SetSdkKey(std::string key) {
    sdkKey_ = std::move(key);
}

// Calls made while a start is pending or after it has finished do nothing, so the initialized
// event is raised at most once per object. The start is complete only when the posted step runs;
// until then loads still fail.
void MaxSdk::InitializeSdk() {
    if (initialized_ || initializing_) return;
    initializing_ = true;
    backend_.Note(kAppLovin, Format::Interstitial, "initialize");
    backend_.Post([this, alive = lifetime_.Watch()] {
        if (alive.expired()) return;
        initializing_ = false;
        // Set before the event is raised, so a handler can start loading ads straight away.
        initialized_ = true;
        OnSdkInitializedEvent.Raise();
    });
}

// ----- Full-screen ads -----

struct MaxSdk::FullScreenEvents {
    // References to the SDK object's own signals, so raising through this struct reaches the
    // handlers subscribed there. EventsOf fills the fields by position: their order here must
    // match both of its lists, where many neighbours have the same type and a swap would still
    // compile.
    Signal<const std::string&, const AdInfo&>& loaded;
    Signal<const std::string&, const ErrorInfo&>& loadFailed;
    Signal<const std::string&, const AdInfo&>& displayed;
    Signal<const std::string&, const AdInfo&>& hidden;
    Signal<const std::string&, const ErrorInfo&, const AdInfo&>& failedToDisplay;
    Signal<const std::string&, const Reward&, const AdInfo&>* reward;  // rewarded ads only
    std::map<std::string, AdBackend::AdId, std::less<>>& ads;
};

// Every format other than Rewarded gets the interstitial set, so banners must not come through
// here.
MaxSdk::FullScreenEvents MaxSdk::EventsOf(Format format) {
    if (format == Format::Rewarded) {
        return {OnRewardedAdLoadedEvent,
                OnRewardedAdLoadFailedEvent,
                OnRewardedAdDisplayedEvent,
                OnRewardedAdHiddenEvent,
                OnRewardedAdFailedToDisplayEvent,
                &OnRewardedAdReceivedRewardEvent,
                rewarded_};
    }
    return {OnInterstitialLoadedEvent,
            OnInterstitialLoadFailedEvent,
            OnInterstitialDisplayedEvent,
            OnInterstitialHiddenEvent,
            OnInterstitialAdFailedToDisplayEvent,
            nullptr,
            interstitials_};
}

// The load is counted before anything can fail, so the loads count includes requests made before
// the SDK started.
void MaxSdk::Load(Format format, const std::string& adUnitId) {
    backend_.CountLoad(kAppLovin, format);
    if (!initialized_) {
        backend_.Note(kAppLovin, format, fmt::format("load before the SDK started ({})", adUnitId));
        // Posted rather than raised here, so the handler does not run inside the game's own load
        // call and a retry from it cannot recurse.
        backend_.Post([this, format, adUnitId, alive = lifetime_.Watch()] {
            if (alive.expired()) return;
            EventsOf(format).loadFailed.Raise(adUnitId,
                                              ErrorInfo{-1, "The SDK is not initialized"});
        });
        return;
    }
    backend_.Request(
        kAppLovin, format, adUnitId,
        [this, format, adUnitId, alive = lifetime_.Watch()](const AdBackend::Answer& answer) {
            if (alive.expired()) return;
            FullScreenEvents events = EventsOf(format);
            if (answer.Filled()) {
                // A new unit id gets the entry 0, which stands for no ad. If the unit held ad 7
                // and ad 9 arrives, 7 is discarded and 9 takes its place. This happens before the
                // loaded event, so a handler may show the ad at once.
                auto& held = events.ads[adUnitId];
                if (held != 0) backend_.Discard(held);
                held = answer.ad;
                backend_.Note(kAppLovin, format, fmt::format("loaded ({})", adUnitId));
                events.loaded.Raise(adUnitId, AdInfo{adUnitId});
            } else {
                // The map is left alone on failure: an ad that the unit already held stays
                // available.
                const ErrorInfo error = ErrorOf(answer);
                backend_.Note(
                    kAppLovin, format,
                    fmt::format("failed to load: {} {} ({})", error.code, error.message, adUnitId));
                events.loadFailed.Raise(adUnitId, error);
            }
        });
}

// Show leaves the entry in the map, so having one is not enough; IsLive tells whether the ad
// behind it can still be used.
bool MaxSdk::Ready(Format format, const std::string& adUnitId) const {
    const auto& ads = format == Format::Rewarded ? rewarded_ : interstitials_;
    const auto it = ads.find(adUnitId);
    return it != ads.end() && backend_.IsLive(it->second);
}

// Builds the callbacks first, then offers the ad to the backend. An accepted ad reports through
// displayed, the reward if there is one, and hidden; a refused one leads to a single
// failed-to-display event.
void MaxSdk::Show(Format format, const std::string& adUnitId) {
    FullScreenEvents events = EventsOf(format);
    auto alive = lifetime_.Watch();
    const auto it = events.ads.find(adUnitId);
    const AdBackend::AdId ad = it == events.ads.end() ? 0 : it->second;
    AdBackend::Playback playback;
    playback.opened = [this, format, adUnitId, alive] {
        if (alive.expired()) return;
        backend_.Note(kAppLovin, format, fmt::format("displayed ({})", adUnitId));
        EventsOf(format).displayed.Raise(adUnitId, AdInfo{adUnitId});
    };
    // Interstitials leave finished empty. The reward is the default one, 1 of "coins", whatever
    // the unit.
    if (format == Format::Rewarded) {
        playback.finished = [this, adUnitId, alive] {
            if (alive.expired()) return;
            backend_.Note(kAppLovin, Format::Rewarded,
                          fmt::format("received reward ({})", adUnitId));
            OnRewardedAdReceivedRewardEvent.Raise(adUnitId, Reward{}, AdInfo{adUnitId});
        };
    }
    // The backend's flag is ignored, so hidden is raised however the ad ended.
    playback.closed = [this, format, adUnitId, alive](bool) {
        if (alive.expired()) return;
        backend_.Note(kAppLovin, format, fmt::format("hidden ({})", adUnitId));
        EventsOf(format).hidden.Raise(adUnitId, AdInfo{adUnitId});
    };
    std::string why;
    if (ad == 0) why = "the ad is not ready";
    // Testing ad first keeps the id 0 from the backend and preserves the reason set above. Only an
    // accepted ad counts as a show.
    if (ad != 0 && backend_.ShowFullScreen(ad, std::move(playback), why)) {
        backend_.CountShow(kAppLovin, format);
        return;
    }
    // The code depends on the screen and not on why: while an ad is showing it is -23, even if
    // this unit holds none.
    const int code = backend_.FullScreenShowing() ? -23 : -24;
    backend_.Note(kAppLovin, format, fmt::format("failed to display: {} ({})", why, adUnitId));
    // The code and reason are copied into the callback because the screen may have changed by the
    // time it runs.
    backend_.Post([this, format, adUnitId, code, why, alive] {
        if (alive.expired()) return;
        EventsOf(format).failedToDisplay.Raise(adUnitId, ErrorInfo{code, why}, AdInfo{adUnitId});
    });
}

void MaxSdk::LoadInterstitial(const std::string& adUnitId) {
    Load(Format::Interstitial, adUnitId);
}
bool MaxSdk::IsInterstitialReady(const std::string& adUnitId) const {
    return Ready(Format::Interstitial, adUnitId);
}
void MaxSdk::ShowInterstitial(const std::string& adUnitId) {
    Show(Format::Interstitial, adUnitId);
}

void MaxSdk::LoadRewardedAd(const std::string& adUnitId) {
    Load(Format::Rewarded, adUnitId);
}
bool MaxSdk::IsRewardedAdReady(const std::string& adUnitId) const {
    return Ready(Format::Rewarded, adUnitId);
}
void MaxSdk::ShowRewardedAd(const std::string& adUnitId) {
    Show(Format::Rewarded, adUnitId);
}

// ----- Banners -----

void MaxSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    backend_.CountLoad(kAppLovin, Format::Banner);
    // The 0 is a placeholder, replaced at once if the entry is new. A repeated call for the same
    // unit keeps its banner, moves it to the new position and goes on to ask for another ad.
    auto [it, made] = banners_.try_emplace(adUnitId, 0);
    if (made) {
        it->second =
            backend_.AddBanner(kAppLovin, adUnitId, SlotOf(position), BannerSize{640.0f, 100.0f});
    } else {
        backend_.SetBannerSlot(it->second, SlotOf(position));
    }
    if (!initialized_) {
        // The banner entry made above remains, so ShowBanner and HideBanner find it even though
        // this load fails.
        backend_.Post([this, adUnitId, alive = lifetime_.Watch()] {
            if (alive.expired()) return;
            OnBannerAdLoadFailedEvent.Raise(adUnitId, ErrorInfo{-1, "The SDK is not initialized"});
        });
        return;
    }
    backend_.Request(
        kAppLovin, Format::Banner, adUnitId,
        [this, adUnitId, alive = lifetime_.Watch()](const AdBackend::Answer& answer) {
            if (alive.expired()) return;
            // Looked up again by unit id because DestroyBanner may have run while the request was
            // under way. A filled answer then has no banner to go to, and its ad is given back.
            const auto found = banners_.find(adUnitId);
            if (found == banners_.end()) {
                if (answer.Filled()) backend_.Discard(answer.ad);
                return;
            }
            if (answer.Filled()) {
                // Shown banners keep showing the new ad; hidden ones stay hidden.
                const bool visible = backend_.BannerVisible(found->second);
                // The visibility has to be read before the new ad is set and written back after
                // it, so that the outcome does not depend on what SetBannerAd does to it.
                backend_.SetBannerAd(found->second, answer.ad);
                backend_.SetBannerVisible(found->second, visible);
                backend_.Note(kAppLovin, Format::Banner, fmt::format("loaded ({})", adUnitId));
                OnBannerAdLoadedEvent.Raise(adUnitId, AdInfo{adUnitId});
            } else {
                const ErrorInfo error = ErrorOf(answer);
                backend_.Note(kAppLovin, Format::Banner,
                              fmt::format("failed to load: {} ({})", error.code, adUnitId));
                OnBannerAdLoadFailedEvent.Raise(adUnitId, error);
            }
        });
}

// Counted before the lookup, so calls for unknown units are included; HideBanner counts the same
// way. Full-screen shows, by contrast, are counted only when they succeed.
void MaxSdk::ShowBanner(const std::string& adUnitId) {
    backend_.CountShow(kAppLovin, Format::Banner);
    const auto it = banners_.find(adUnitId);
    if (it != banners_.end()) backend_.SetBannerVisible(it->second, true);
}

void MaxSdk::HideBanner(const std::string& adUnitId) {
    backend_.CountHide(kAppLovin, Format::Banner);
    const auto it = banners_.find(adUnitId);
    if (it != banners_.end()) backend_.SetBannerVisible(it->second, false);
}

// The backend's banner goes first, since its id is read from the entry about to be erased. A
// request still under way is not cancelled: its answer is discarded, or fills a banner created
// again for the same unit.
void MaxSdk::DestroyBanner(const std::string& adUnitId) {
    const auto it = banners_.find(adUnitId);
    if (it == banners_.end()) return;
    backend_.RemoveBanner(it->second);
    banners_.erase(it);
}

bool MaxSdk::IsBannerVisible(const std::string& adUnitId) const {
    const auto it = banners_.find(adUnitId);
    return it != banners_.end() && backend_.BannerVisible(it->second);
}

}  // namespace ads
