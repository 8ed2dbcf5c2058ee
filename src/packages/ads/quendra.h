#pragma once
// Quendra, as the game calls it: one SDK object per world, initialised with the game's id, that
// keeps an ad loaded for each of its placements by itself (the settings' `placements`), says when
// one is ready, shows it and tells its listeners how the showing went. It has a banner of its own.
//
//   class Screen : public engine::Component, public ads::QuendraListener { ... };
//   listening_ = quendra.AddListener(*this);       // ends when `listening_` goes
//   quendra.Initialize(gameId, testMode);
//   if (quendra.IsReady(placementId)) quendra.Show(placementId);
//
// After a placement's ad is shown the SDK loads the next one; a load that fails is retried after
// a few seconds. Every listener hears every placement's events. Errors are messages:
// "NOT_INITIALIZED", "NO_CONNECTION", "NO_FILL", "INVALID_ARGUMENT", "SHOW_ERROR" or "ERROR N"
// for `ads quendra error N`.

#include <map>
#include <string>
#include <vector>

#include "packages/ads/ad_backend.h"
#include "packages/ads/lifetime.h"
#include "packages/ads/signal.h"

namespace engine {
class World;
}

namespace ads {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class QuendraListener {
public:
    virtual ~QuendraListener() = default;
    virtual void OnQuendraAdsReady(const std::string& placementId) = 0;
    virtual void OnQuendraAdsDidError(const std::string& message) = 0;
    virtual void OnQuendraAdsDidStart(const std::string& placementId) = 0;
    virtual void OnQuendraAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

class Quendra {
public:
    enum class BannerPosition {
        TopLeft,
        TopCenter,
        TopRight,
        BottomLeft,
        BottomCenter,
        BottomRight,
        Center
    };
    // Seconds before a failed placement load is tried again.
    static constexpr double kRetrySeconds = 5.0;

    explicit Quendra(engine::World& world);
    static Quendra& Of(engine::World& world);

    // The first call starts the SDK; later ones are logged and change nothing.
    void Initialize(const std::string& gameId, bool testMode);
    bool IsInitialized() const { return initialized_; }
    bool TestMode() const { return testMode_; }

    // The default placement, and any placement by its id.
    bool IsReady() const;
    bool IsReady(const std::string& placementId) const;
    void Show();
    void Show(const std::string& placementId);

    // Every listener hears every event, while its connection lasts.
    [[nodiscard]] Connection AddListener(QuendraListener& listener);

    // ----- The banner -----
    void BannerSetPosition(BannerPosition position);
    void BannerLoad(const std::string& placementId);
    bool BannerIsLoaded() const;
    void BannerShow(const std::string& placementId);
    // Hides the banner; `destroy` also lets its ad go.
    void BannerHide(bool destroy = false);
    bool BannerIsVisible() const;

private:
    struct Placement {
        Format format = Format::Interstitial;
        AdBackend::AdId ad = 0;
        bool loading = false;
    };
    void LoadPlacement(const std::string& placementId);
    void Announce(std::function<void(QuendraListener&)> event);
    std::string ErrorText(const AdBackend::Answer& answer) const;

    AdBackend& backend_;
    bool initialized_ = false;
    bool testMode_ = false;
    std::string gameId_;
    std::map<std::string, Placement, std::less<>> placements_;
    // Each listener's handler passes an event on to it.
    Signal<const std::function<void(QuendraListener&)>&> listeners_;
    AdBackend::BannerId banner_ = 0;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    std::string bannerPlacement_;
    Lifetime lifetime_;
};

}  // namespace ads
