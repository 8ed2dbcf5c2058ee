/*
 * Keeps one ad loaded per placement and passes what happens to the listeners. Initialize copies
 * the placements from the settings and starts a load for each; from then on LoadPlacement is
 * called again when an ad expires, when a load fails and when a showing closes, so the cycle runs
 * without the game. Show plays a placement's ad full screen, while BannerShow moves it into a
 * banner. Callbacks handed to the backend hold a watch on the object's lifetime and do nothing
 * once it has gone.
 */
#include "packages/ads/quendra.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/world.h"

namespace ads {
namespace {

constexpr Network kQuendra = Network::Quendra;

BannerSlot SlotOf(Quendra::BannerPosition position) {
    using P = Quendra::BannerPosition;
    // The switch has no default, so compilers that check enum switches can point out a position
    // added later. The return after it covers values outside the enum.
    switch (position) {
        case P::TopLeft:
            return BannerSlot::TopLeft;
        case P::TopCenter:
            return BannerSlot::TopCenter;
        case P::TopRight:
            return BannerSlot::TopRight;
        case P::BottomLeft:
            return BannerSlot::BottomLeft;
        case P::BottomCenter:
            return BannerSlot::BottomCenter;
        case P::BottomRight:
            return BannerSlot::BottomRight;
        case P::Center:
            return BannerSlot::Center;
    }
    return BannerSlot::BottomCenter;
}

}  // namespace

Quendra::Quendra(engine::World& world) : backend_(AdBackend::Of(world)) {}

Quendra& Quendra::Of(engine::World& world) {
    return world.GetServices().FindOrEmplace<Quendra>(world);
}

// Words a failed load for the listeners. A forced failure carries its number, so code 7 reads
// "ERROR 7". Show does not come through here; it picks its own words for refusals.
std::string Quendra::ErrorText(const AdBackend::Answer& answer) const {
    switch (answer.failure) {
        case AdBackend::Failure::None:
            return "";
        case AdBackend::Failure::NoFill:
            return "NO_FILL";
        case AdBackend::Failure::NoNetwork:
            return "NO_CONNECTION";
        case AdBackend::Failure::InvalidUnit:
            return "INVALID_ARGUMENT";
        case AdBackend::Failure::Forced:
            return fmt::format("ERROR {}", answer.code);
    }
    return "ERROR";
}

// What is raised on `listeners_` is itself a function, and each handler calls it with its own
// listener, so one Raise can deliver any of the four events. The listener is held by reference:
// the returned connection must end before the listener does.
Connection Quendra::AddListener(QuendraListener& listener) {
    return listeners_.Add(
        [&listener](const std::function<void(QuendraListener&)>& event) { event(listener); });
}

// Queues an event instead of raising it on the spot. Show uses this for its refusals, so that a
// listener is not called back from inside its own call to Show. The event is kept by value until
// then, so it must own what it captures.
void Quendra::Announce(std::function<void(QuendraListener&)> event) {
    backend_.Post([this, event = std::move(event), alive = lifetime_.Watch()] {
        if (!alive.expired()) listeners_.Raise(event);
    });
}

void Quendra::Initialize(const std::string& gameId, bool testMode) {
    if (initialized_) {
        engine::Log::Debug(
            fmt::format("Quendra: already initialised with game id \"{}\"", gameId_));
        return;
    }
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    backend_.Note(kQuendra, Format::Interstitial,
                  fmt::format("initialize \"{}\"{}", gameId, testMode ? " in test mode" : ""));
    // The placements are taken from the settings only here; LoadPlacement ignores an id that is
    // not in `placements_`. These first loads are counted, while the later automatic reloads and
    // retries are not.
    for (const auto& [id, format] : backend_.Settings(kQuendra).placements) {
        placements_[id].format = format;
        backend_.CountLoad(kQuendra, format);
        LoadPlacement(id);
    }
}

void Quendra::LoadPlacement(const std::string& placementId) {
    auto found = placements_.find(placementId);
    // The `loading` flag allows one request per placement at a time, so an expiry, a retry and a
    // BannerLoad that fall together do not send several.
    if (found == placements_.end() || found->second.loading) return;
    Placement& placement = found->second;
    placement.loading = true;
    // The game id stands in for a unit: an SDK started without one loads nothing.
    backend_.Request(
        kQuendra, placement.format, gameId_.empty() ? std::string() : placementId,
        [this, placementId, alive = lifetime_.Watch()](const AdBackend::Answer& answer) {
            if (alive.expired()) return;
            Placement& p = placements_[placementId];
            // Cleared before the listeners are told and before a retry is planned, since
            // LoadPlacement returns at once while the flag is set.
            p.loading = false;
            if (answer.Filled()) {
                p.ad = answer.ad;
                // An ad nobody showed is replaced when it runs out, which keeps the placement
                // stocked.
                backend_.OnExpiry(answer.ad, [this, placementId, alive] {
                    if (!alive.expired()) LoadPlacement(placementId);
                });
                backend_.Note(kQuendra, p.format, fmt::format("ready ({})", placementId));
                listeners_.Raise(
                    [placementId](QuendraListener& l) { l.OnQuendraAdsReady(placementId); });
                return;
            }
            const std::string error = ErrorText(answer);
            backend_.Note(kQuendra, p.format, fmt::format("error {} ({})", error, placementId));
            listeners_.Raise([error](QuendraListener& l) { l.OnQuendraAdsDidError(error); });
            // Retries go on every kRetrySeconds for as long as loads fail; there is no limit on
            // attempts and the delay does not grow. Each failure also reaches the listeners as an
            // error.
            backend_.After(
                kRetrySeconds,
                [this, placementId, alive] {
                    if (!alive.expired()) LoadPlacement(placementId);
                },
                fmt::format("Quendra reloads \"{}\"", placementId));
        });
}

bool Quendra::IsReady() const {
    // The default placement is looked up at each call, not remembered from Initialize, so a
    // changed setting counts from the next call.
    return IsReady(backend_.Settings(kQuendra).defaultPlacement);
}

bool Quendra::IsReady(const std::string& placementId) const {
    const auto it = placements_.find(placementId);
    // Asks the backend about the ad each time instead of keeping a ready flag that would have to
    // be cleared on expiry.
    return initialized_ && it != placements_.end() && backend_.IsLive(it->second.ad);
}

void Quendra::Show() {
    Show(backend_.Settings(kQuendra).defaultPlacement);
}

void Quendra::Show(const std::string& placementId) {
    auto found = placements_.find(placementId);
    const bool known = found != placements_.end();
    // An unknown placement has no format, so its refusal is noted under Interstitial.
    const Format format = known ? found->second.format : Format::Interstitial;
    // `known` is tested before `found` is dereferenced, and the order has to stay. Banner
    // placements are refused even with a live ad, because their ads are shown through BannerShow.
    if (!initialized_ || !known || !backend_.IsLive(found->second.ad) ||
        found->second.format == Format::Banner) {
        // The first cause that applies is the one reported: before Initialize even a misspelt id
        // gives "NOT_INITIALIZED", and "SHOW_ERROR" is left for a known placement that has no live
        // ad or is a banner.
        const std::string error = !initialized_ ? "NOT_INITIALIZED"
                                  : !known      ? "INVALID_ARGUMENT"
                                                : "SHOW_ERROR";
        backend_.Note(kQuendra, format, fmt::format("show refused: {} ({})", error, placementId));
        Announce([error](QuendraListener& l) { l.OnQuendraAdsDidError(error); });
        return;
    }
    auto alive = lifetime_.Watch();
    AdBackend::Playback playback;
    playback.opened = [this, placementId, format, alive] {
        if (alive.expired()) return;
        backend_.Note(kQuendra, format, fmt::format("started ({})", placementId));
        listeners_.Raise(
            [placementId](QuendraListener& l) { l.OnQuendraAdsDidStart(placementId); });
    };
    playback.closed = [this, placementId, format, alive](bool watchedToTheEnd) {
        if (alive.expired()) return;
        // Closing early gives Skipped for either full-screen format, so a listener that pays out a
        // reward has to check for Finished.
        const ShowResult result = watchedToTheEnd ? ShowResult::Finished : ShowResult::Skipped;
        backend_.Note(kQuendra, format,
                      fmt::format("finished: {} ({})", watchedToTheEnd ? "Finished" : "Skipped",
                                  placementId));
        listeners_.Raise([placementId, result](QuendraListener& l) {
            l.OnQuendraAdsDidFinish(placementId, result);
        });
        // The next load starts after the listeners have heard the result, so its answer cannot
        // come between the showing and its end.
        LoadPlacement(placementId);
    };
    std::string why;
    // A showing that cannot start is reported as a finish with Failed, not as an error message,
    // and is left out of the show count.
    if (!backend_.ShowFullScreen(found->second.ad, std::move(playback), why)) {
        backend_.Note(kQuendra, format, fmt::format("failed to show: {} ({})", why, placementId));
        Announce([placementId](QuendraListener& l) {
            l.OnQuendraAdsDidFinish(placementId, ShowResult::Failed);
        });
        return;
    }
    backend_.CountShow(kQuendra, format);
}

// ----- The banner -----

void Quendra::BannerSetPosition(BannerPosition position) {
    // Remembered even when there is no banner yet, since BannerShow creates the banner at this
    // position.
    bannerPosition_ = position;
    if (banner_ != 0) backend_.SetBannerSlot(banner_, SlotOf(position));
}

void Quendra::BannerLoad(const std::string& placementId) {
    backend_.CountLoad(kQuendra, Format::Banner);
    auto found = placements_.find(placementId);
    // A placement whose ad is still good is left alone, so calling this repeatedly costs no extra
    // requests, though each call is counted.
    if (found != placements_.end() && !backend_.IsLive(found->second.ad))
        LoadPlacement(placementId);
}

bool Quendra::BannerIsLoaded() const {
    return (banner_ != 0 && backend_.BannerHasAd(banner_)) ||
           (!bannerPlacement_.empty() && IsReady(bannerPlacement_));
}

void Quendra::BannerShow(const std::string& placementId) {
    backend_.CountShow(kQuendra, Format::Banner);
    if (banner_ == 0) {
        banner_ = backend_.AddBanner(kQuendra, placementId, SlotOf(bannerPosition_),
                                     BannerSize{640.0f, 100.0f});
    }
    auto found = placements_.find(placementId);
    if (found != placements_.end() && backend_.IsLive(found->second.ad)) {
        // The placement's ad goes into the banner; the SDK loads the placement's next one.
        backend_.SetBannerAd(banner_, found->second.ad);
        // The ad now belongs to the banner. Letting go of its id keeps the placement from counting
        // as ready with an ad already in use, until the load below brings the next one.
        found->second.ad = 0;
        bannerPlacement_ = placementId;
        LoadPlacement(placementId);
    }
    // Runs whether or not an ad was at hand: a banner made visible without a new one keeps what it
    // had.
    backend_.SetBannerVisible(banner_, true);
}

void Quendra::BannerHide(bool destroy) {
    backend_.CountHide(kQuendra, Format::Banner);
    if (banner_ == 0) return;
    backend_.SetBannerVisible(banner_, false);
    // Without `destroy` the banner stays and the next BannerShow reveals the same one. With it the
    // id returns to 0, which means "no banner" throughout this class, and the next BannerShow adds
    // a new one.
    if (destroy) {
        backend_.RemoveBanner(banner_);
        banner_ = 0;
    }
}

bool Quendra::BannerIsVisible() const {
    return banner_ != 0 && backend_.BannerVisible(banner_);
}

}  // namespace ads
