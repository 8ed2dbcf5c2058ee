/*
 * Presents the AdColony calls on top of AdBackend, which answers requests, plays full-screen ads
 * and holds the banners. A request picks its format from the zone, and its answer comes back
 * through SDK-wide signals carrying an ad or view object. The game hands a filled ad to ShowAd,
 * whose playback callbacks raise the opened, reward and closed signals. Callbacks hold a watch on
 * lifetime_ and do nothing once the SDK object is gone.
 */
#include "packages/ads/adcolony.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/services.h"
#include "engine/core/world.h"

namespace ads {
namespace {

constexpr Network kAdColony = Network::AdColony;

BannerSlot SlotOf(AdColony::AdPosition position) {
    using P = AdColony::AdPosition;
    switch (position) {
        case P::Top:
            return BannerSlot::TopCenter;
        case P::Bottom:
            return BannerSlot::BottomCenter;
        case P::TopLeft:
            return BannerSlot::TopLeft;
        case P::TopRight:
            return BannerSlot::TopRight;
        case P::BottomLeft:
            return BannerSlot::BottomLeft;
        case P::BottomRight:
            return BannerSlot::BottomRight;
        case P::Center:
            return BannerSlot::Center;
    }
    return BannerSlot::TopCenter;
}

// Sizes are in BannerSize's reference pixels on a 1920 × 1080 screen: a Leaderboard takes 1456 of
// the 1920 across, a Skyscraper 1000 of the 1080 down.
BannerSize SizeOf(AdColony::AdSize size) {
    using S = AdColony::AdSize;
    switch (size) {
        case S::Banner:
            return {640.0f, 100.0f};
        case S::MediumRectangle:
            return {600.0f, 500.0f};
        case S::Leaderboard:
            return {1456.0f, 180.0f};
        case S::Skyscraper:
            return {320.0f, 1000.0f};
    }
    return {640.0f, 100.0f};
}

}  // namespace

// Asks the backend on each call instead of keeping a flag, so the result follows whatever ends the
// ad's life there.
bool AdColony::InterstitialAd::Expired() const {
    return !backend_->IsLive(ad_);
}

AdColony::AdView::~AdView() {
    DestroyAdView();
}

void AdColony::AdView::ShowAdView() {
    // A destroyed view, or one whose SDK object is gone, ignores the call before anything is
    // counted.
    if (destroyed_ || alive_.expired()) return;
    backend_->CountShow(kAdColony, Format::Banner);
    backend_->SetBannerVisible(banner_, true);
}

void AdColony::AdView::HideAdView() {
    if (destroyed_ || alive_.expired()) return;
    backend_->CountHide(kAdColony, Format::Banner);
    backend_->SetBannerVisible(banner_, false);
}

// Runs at most once, so an explicit call followed by the destructor removes the banner a single
// time. If the SDK object is already gone, backend_ is left untouched.
void AdColony::AdView::DestroyAdView() {
    if (destroyed_) return;
    destroyed_ = true;
    if (!alive_.expired()) backend_->RemoveBanner(banner_);
}

bool AdColony::AdView::IsVisible() const {
    return !destroyed_ && !alive_.expired() && backend_->BannerVisible(banner_);
}

AdColony::AdColony(engine::World& world) : backend_(AdBackend::Of(world)) {}

AdColony& AdColony::Of(engine::World& world) {
    return world.GetServices().FindOrEmplace<AdColony>(world);
}

// Calling it again replaces the app id and the zones. The flag set here is what lets later
// requests reach the backend.
void AdColony::Configure(std::string appId, const AppOptions&, std::vector<std::string> zoneIds) {
    appId_ = std::move(appId);
    zones_ = std::move(zoneIds);
    configured_ = true;
    backend_.Note(kAdColony, Format::Interstitial,
                  fmt::format("configured with {} zone(s)", zones_.size()));
}

// Looks the zone up in the settings on each call, by exact, case-sensitive match.
bool AdColony::IsRewardedZone(const std::string& zoneId) const {
    const auto& rewarded = backend_.Settings(kAdColony).rewardedZones;
    return std::find(rewarded.begin(), rewarded.end(), zoneId) != rewarded.end();
}

void AdColony::RequestInterstitialAd(const std::string& zoneId, const std::optional<AdOptions>&) {
    const Format format = IsRewardedZone(zoneId) ? Format::Rewarded : Format::Interstitial;
    // Counted before the configuration check, so a request that fails for want of Configure still
    // adds to the loads.
    backend_.CountLoad(kAdColony, format);
    // The callbacks below capture a raw this, which the watch guards: it expires with lifetime_,
    // and they test it before touching any member.
    auto alive = lifetime_.Watch();
    if (!configured_) {
        backend_.Note(kAdColony, format, fmt::format("request before configure ({})", zoneId));
        // The failure is handed to Post instead of being raised directly from this call.
        backend_.Post([this, zoneId, alive] {
            if (!alive.expired()) OnRequestInterstitialFailedWithZone.Raise(zoneId);
        });
        return;
    }
    backend_.Request(
        kAdColony, format, zoneId, [this, zoneId, format, alive](const AdBackend::Answer& answer) {
            if (alive.expired()) return;
            if (!answer.Filled()) {
                backend_.Note(kAdColony, format, fmt::format("request failed ({})", zoneId));
                OnRequestInterstitialFailedWithZone.Raise(zoneId);
                return;
            }
            // The constructor is private and open to AdColony as a friend, so make_shared could
            // not call it; hence the plain new.
            auto ad =
                std::shared_ptr<InterstitialAd>(new InterstitialAd(backend_, zoneId, answer.ad));
            // Registered before OnRequestInterstitial is raised, so a handler that uses the ad at
            // once already has its expiry watched. The callback shares ownership of the ad, which
            // keeps the object valid for OnExpiring even if the game has dropped its own pointer.
            backend_.OnExpiry(answer.ad, [this, ad, format, alive] {
                if (alive.expired()) return;
                backend_.Note(kAdColony, format, fmt::format("expiring ({})", ad->ZoneId()));
                OnExpiring.Raise(ad);
            });
            backend_.Note(kAdColony, format, fmt::format("filled ({})", zoneId));
            OnRequestInterstitial.Raise(ad);
        });
}

// A null ad is ignored. The zone is checked again here, and that decides whether the playback
// carries a reward.
void AdColony::ShowAd(const std::shared_ptr<InterstitialAd>& ad) {
    if (!ad) return;
    const bool rewarded = IsRewardedZone(ad->ZoneId());
    const Format format = rewarded ? Format::Rewarded : Format::Interstitial;
    auto alive = lifetime_.Watch();
    AdBackend::Playback playback;
    playback.opened = [this, ad, format, alive] {
        if (alive.expired()) return;
        backend_.Note(kAdColony, format, fmt::format("opened ({})", ad->ZoneId()));
        OnOpened.Raise(ad);
    };
    if (rewarded) {
        // Set for rewarded zones alone; for others the callback stays empty. It reports success
        // with 1 coin.
        playback.finished = [this, ad, alive] {
            if (alive.expired()) return;
            backend_.Note(kAdColony, Format::Rewarded,
                          fmt::format("reward granted ({})", ad->ZoneId()));
            OnRewardGranted.Raise(ad->ZoneId(), true, "coins", 1);
        };
    }
    playback.closed = [this, ad, format, rewarded, alive](bool watchedToTheEnd) {
        if (alive.expired()) return;
        // A rewarded video left early raises OnRewardGranted with false and 0, then OnClosed, so a
        // close handler already knows the reward was refused. One watched to its end skips this
        // branch, its reward being the business of the finished callback.
        if (rewarded && !watchedToTheEnd) {
            backend_.Note(kAdColony, format, fmt::format("reward refused ({})", ad->ZoneId()));
            OnRewardGranted.Raise(ad->ZoneId(), false, "coins", 0);
        }
        backend_.Note(kAdColony, format, fmt::format("closed ({})", ad->ZoneId()));
        OnClosed.Raise(ad);
    };
    std::string why;
    // A refused ad leaves a note with the reason and is not counted as a show; the count comes
    // after success.
    if (!backend_.ShowFullScreen(ad->ad_, std::move(playback), why)) {
        backend_.Note(kAdColony, format, fmt::format("not shown: {} ({})", why, ad->ZoneId()));
        return;
    }
    backend_.CountShow(kAdColony, format);
}

void AdColony::RequestAdView(const std::string& zoneId, AdSize size, AdPosition position,
                             const std::optional<AdOptions>&) {
    backend_.CountLoad(kAdColony, Format::Banner);
    // The banner is added before any answer, so the view owns a valid id even when the load fails.
    // Unless a handler keeps the shared pointer, the view dies with the callback that holds it,
    // and its destructor removes the banner.
    const AdBackend::BannerId banner =
        backend_.AddBanner(kAdColony, zoneId, SlotOf(position), SizeOf(size));
    auto view = std::shared_ptr<AdView>(new AdView(backend_, zoneId, banner));
    // The view needs a watch of its own because the game may keep it longer than the SDK object.
    view->alive_ = lifetime_.Watch();
    auto alive = lifetime_.Watch();
    if (!configured_) {
        backend_.Post([this, view, alive] {
            if (!alive.expired()) OnAdViewFailedToLoad.Raise(view);
        });
        return;
    }
    backend_.Request(kAdColony, Format::Banner, zoneId,
                     [this, view, alive](const AdBackend::Answer& answer) {
                         if (alive.expired()) return;
                         if (!answer.Filled() || view->destroyed_) {
                             // An ad filled for a destroyed view has no banner to go on, so it is
                             // given back before the failure is raised.
                             if (answer.Filled()) backend_.Discard(answer.ad);
                             backend_.Note(kAdColony, Format::Banner,
                                           fmt::format("ad view failed ({})", view->ZoneId()));
                             OnAdViewFailedToLoad.Raise(view);
                             return;
                         }
                         // The ad is attached before the strip is made visible. Visibility is set
                         // on the backend directly, not through ShowAdView, so CountShow is not
                         // called for this automatic showing.
                         backend_.SetBannerAd(view->banner_, answer.ad);
                         // The SDK's views show themselves when they load.
                         backend_.SetBannerVisible(view->banner_, true);
                         backend_.Note(kAdColony, Format::Banner,
                                       fmt::format("ad view loaded ({})", view->ZoneId()));
                         OnAdViewLoaded.Raise(view);
                     });
}

}  // namespace ads
