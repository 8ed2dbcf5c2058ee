/*
 * Carries out the Chartboost calls on the world's AdBackend, holding at most one ad id per
 * location for interstitials and another for rewarded videos. Cache asks for an ad and stores it,
 * Has tests that it is still live, and Show plays it and, with autoCache_ on, calls Cache again
 * once it has closed. The first Cache or Show also starts the SDK if nothing has yet. Most
 * delegates are raised from later backend callbacks, but the two that come before a rewarded video
 * are raised inside Show itself.
 */
#include "packages/ads/chartboost.h"

#include <fmt/format.h>

#include "engine/core/services.h"
#include "engine/core/world.h"

namespace ads {
namespace {

constexpr Network kChartboost = Network::Chartboost;

// The format is part of the key so that an interstitial request does not block a rewarded one for
// the same location.
std::string CachingKey(Format format, const std::string& location) {
    return std::string(ToString(format)) + ":" + location;
}

}  // namespace

Chartboost::Chartboost(engine::World& world) : backend_(AdBackend::Of(world)) {}

Chartboost& Chartboost::Of(engine::World& world) {
    return world.GetServices().FindOrEmplace<Chartboost>(world);
}

// Gives 0 when there was no failure and passes a forced code through unchanged. Show reuses 6, the
// code for no fill, when it finds nothing cached.
Chartboost::CBImpressionError Chartboost::ErrorOf(const AdBackend::Answer& answer) {
    switch (answer.failure) {
        case AdBackend::Failure::None:
            return 0;
        case AdBackend::Failure::NoFill:
            return 6;
        case AdBackend::Failure::NoNetwork:
            return 1;
        case AdBackend::Failure::InvalidUnit:
            return 18;
        case AdBackend::Failure::Forced:
            return answer.code;
    }
    return 0;
}

// The SDK starts with the app; the game hears of it through its first delegate call.
void Chartboost::Start() {
    // Cache and Show both call this, so started_ is set before the posting: further calls made
    // before the callback runs do not raise didInitialize again.
    if (started_) return;
    started_ = true;
    backend_.Note(kChartboost, Format::Interstitial, "initialize");
    backend_.Post([this, alive = lifetime_.Watch()] {
        if (!alive.expired()) didInitialize.Raise(true);
    });
}

// Asks for an ad unless the location already has one. byTheGame is false for the refill after a
// closed ad, which keeps the loads count to the game's own requests; those count even when the
// check below ends the call.
void Chartboost::Cache(Format format, const std::string& location, bool byTheGame) {
    Start();
    if (byTheGame) backend_.CountLoad(kChartboost, format);
    // One ad per location: a location that holds one, or is being filled, is left as it is.
    if (Has(format, location) || caching_[CachingKey(format, location)] > 0) return;
    // Raised before the request, so that a second call for this location returns early until the
    // answer comes.
    ++caching_[CachingKey(format, location)];
    backend_.Request(
        kChartboost, format, location,
        [this, format, location, alive = lifetime_.Watch()](const AdBackend::Answer& answer) {
            if (alive.expired()) return;
            // Lowered for fills and failures alike, and before the delegates are raised: a handler
            // that caches again after a failure would otherwise be turned away.
            --caching_[CachingKey(format, location)];
            auto& ads = format == Format::Rewarded ? rewarded_ : interstitials_;
            if (answer.Filled()) {
                // The id replaced here, if any, was no longer live when the request began, so
                // there is nothing to discard.
                ads[location] = answer.ad;
                backend_.Note(kChartboost, format, fmt::format("cached ({})", location));
                (format == Format::Rewarded ? didCacheRewardedVideo : didCacheInterstitial)
                    .Raise(location);
            } else {
                const CBImpressionError error = ErrorOf(answer);
                backend_.Note(kChartboost, format,
                              fmt::format("failed to load: {} ({})", error, location));
                (format == Format::Rewarded ? didFailToLoadRewardedVideo
                                            : didFailToLoadInterstitial)
                    .Raise(location, error);
            }
        });
}

bool Chartboost::Has(Format format, const std::string& location) const {
    const auto& ads = format == Format::Rewarded ? rewarded_ : interstitials_;
    const auto it = ads.find(location);
    return it != ads.end() && backend_.IsLive(it->second);
}

void Chartboost::Show(Format format, const std::string& location) {
    Start();
    const bool rewarded = format == Format::Rewarded;
    auto& ads = rewarded ? rewarded_ : interstitials_;
    const auto it = ads.find(location);
    auto alive = lifetime_.Watch();
    // An entry outlives its ad, so one that is no longer live is treated like a missing one. The
    // game hears of it through the failed-to-load delegate, posted with code 6.
    if (it == ads.end() || !backend_.IsLive(it->second)) {
        backend_.Note(kChartboost, format, fmt::format("show with nothing cached ({})", location));
        backend_.Post([this, rewarded, location, alive] {
            if (alive.expired()) return;
            (rewarded ? didFailToLoadRewardedVideo : didFailToLoadInterstitial).Raise(location, 6);
        });
        return;
    }
    if (rewarded) {
        bool display = true;
        // Handlers get display by reference and can set it to false. This has to be raised inside
        // the call, as the answer is needed on the next line; with no handler it stays true. A
        // declined video stays in the map, and no further delegate is raised for it.
        shouldDisplayRewardedVideo.Raise(location, display);
        if (!display) {
            backend_.Note(kChartboost, format,
                          fmt::format("the game declined the video ({})", location));
            return;
        }
        // Comes before the backend is asked, so it may still be followed by a failure with code 8.
        willDisplayVideo.Raise(location);
    }
    AdBackend::Playback playback;
    playback.opened = [this, rewarded, format, location, alive] {
        if (alive.expired()) return;
        backend_.Note(kChartboost, format, fmt::format("displayed ({})", location));
        (rewarded ? didDisplayRewardedVideo : didDisplayInterstitial).Raise(location);
    };
    if (rewarded) {
        playback.finished = [this, location, alive] {
            if (alive.expired()) return;
            backend_.Note(kChartboost, Format::Rewarded, fmt::format("completed ({})", location));
            didCompleteRewardedVideo.Raise(location, 1);
        };
    }
    // Dismissed is raised before closed, for both formats and however the ad ended. The refill
    // comes last: if a handler has already asked for this location, Cache finds the request
    // pending and returns.
    playback.closed = [this, rewarded, format, location, alive](bool) {
        if (alive.expired()) return;
        backend_.Note(kChartboost, format, fmt::format("dismissed and closed ({})", location));
        (rewarded ? didDismissRewardedVideo : didDismissInterstitial).Raise(location);
        (rewarded ? didCloseRewardedVideo : didCloseInterstitial).Raise(location);
        if (autoCache_) Cache(format, location, /*byTheGame=*/false);
    };
    std::string why;
    // A refusal is reported like an empty cache but with code 8, and it skips CountShow, so only
    // ads that the backend accepted are counted.
    if (!backend_.ShowFullScreen(it->second, std::move(playback), why)) {
        backend_.Note(kChartboost, format, fmt::format("not shown: {} ({})", why, location));
        backend_.Post([this, rewarded, location, alive] {
            if (alive.expired()) return;
            (rewarded ? didFailToLoadRewardedVideo : didFailToLoadInterstitial).Raise(location, 8);
        });
        return;
    }
    backend_.CountShow(kChartboost, format);
}

void Chartboost::CacheInterstitial(const std::string& location) {
    Cache(Format::Interstitial, location, true);
}
bool Chartboost::HasInterstitial(const std::string& location) const {
    return Has(Format::Interstitial, location);
}
void Chartboost::ShowInterstitial(const std::string& location) {
    Show(Format::Interstitial, location);
}

void Chartboost::CacheRewardedVideo(const std::string& location) {
    Cache(Format::Rewarded, location, true);
}
bool Chartboost::HasRewardedVideo(const std::string& location) const {
    return Has(Format::Rewarded, location);
}
void Chartboost::ShowRewardedVideo(const std::string& location) {
    Show(Format::Rewarded, location);
}

}  // namespace ads
