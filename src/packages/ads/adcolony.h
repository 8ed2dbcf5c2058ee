#pragma once
// AdColony, as the game calls it: one SDK object per world, configured once with the app id and
// its zones, that fills requests by zone and delivers every filled ad through one process-wide
// event, whoever asked for it. Rewarded zones (the settings' `rewardedZones`) grant a reward
// when their video is watched to its end, and refuse it when it is left early.
//
//   ads::AdColony& colony = ads::AdColony::Of(GetWorld());
//   connections_.push_back(colony.OnRequestInterstitial.Add(
//       [this](const std::shared_ptr<ads::AdColony::InterstitialAd>& ad) { _ad = ad; }));
//   colony.RequestInterstitialAd(zoneId, std::nullopt);
//   if (_ad) colony.ShowAd(_ad);
//
// A request before Configure fails for its zone. A shown ad is used up: showing it again puts
// nothing on the screen. Banners come as ad views that show themselves when they load.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "packages/ads/ad_backend.h"
#include "packages/ads/lifetime.h"
#include "packages/ads/signal.h"

namespace engine {
class World;
}

namespace ads {

class AdColony {
public:
    struct AppOptions {
        std::string userId;
        int adOrientation = 2;  // the SDK's AdOrientationType: 0 portrait, 1 landscape, 2 all
    };
    struct AdOptions {
        bool showPrePopup = false;
        bool showPostPopup = false;
    };
    enum class AdSize { Banner, MediumRectangle, Leaderboard, Skyscraper };
    enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

    // A filled ad, as the SDK hands it over.
    class InterstitialAd {
    public:
        const std::string& ZoneId() const { return zoneId_; }
        std::uint64_t Id() const { return ad_; }
        bool Expired() const;

    private:
        friend class AdColony;
        InterstitialAd(AdBackend& backend, std::string zoneId, AdBackend::AdId ad)
            : backend_(&backend), zoneId_(std::move(zoneId)), ad_(ad) {}
        AdBackend* backend_;
        std::string zoneId_;
        AdBackend::AdId ad_;
    };

    // A banner.
    class AdView {
    public:
        ~AdView();
        const std::string& ZoneId() const { return zoneId_; }
        void ShowAdView();
        void HideAdView();
        void DestroyAdView();
        bool IsVisible() const;

    private:
        friend class AdColony;
        AdView(AdBackend& backend, std::string zoneId, AdBackend::BannerId banner)
            : backend_(&backend), zoneId_(std::move(zoneId)), banner_(banner) {}
        AdBackend* backend_;
        std::string zoneId_;
        AdBackend::BannerId banner_;
        bool destroyed_ = false;
        std::weak_ptr<const int> alive_;  // the SDK's: views outliving it touch nothing
    };

    explicit AdColony(engine::World& world);
    static AdColony& Of(engine::World& world);

    void Configure(std::string appId, const AppOptions& options, std::vector<std::string> zoneIds);
    bool IsConfigured() const { return configured_; }
    void RequestInterstitialAd(const std::string& zoneId, const std::optional<AdOptions>& options);
    void ShowAd(const std::shared_ptr<InterstitialAd>& ad);
    void RequestAdView(const std::string& zoneId, AdSize size, AdPosition position,
                       const std::optional<AdOptions>& options);

    Signal<const std::shared_ptr<InterstitialAd>&> OnRequestInterstitial;
    Signal<const std::string&> OnRequestInterstitialFailedWithZone;
    Signal<const std::shared_ptr<InterstitialAd>&> OnExpiring;
    Signal<const std::shared_ptr<InterstitialAd>&> OnOpened;
    Signal<const std::shared_ptr<InterstitialAd>&> OnClosed;
    // zone id, success, reward name, amount
    Signal<const std::string&, bool, const std::string&, int> OnRewardGranted;
    Signal<const std::shared_ptr<AdView>&> OnAdViewLoaded;
    Signal<const std::shared_ptr<AdView>&> OnAdViewFailedToLoad;

private:
    bool IsRewardedZone(const std::string& zoneId) const;

    AdBackend& backend_;
    bool configured_ = false;
    std::string appId_;
    std::vector<std::string> zones_;
    Lifetime lifetime_;
};

}  // namespace ads
