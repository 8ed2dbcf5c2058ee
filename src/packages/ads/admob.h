#pragma once
// AdMob, as the game calls it: the SDK's start, interstitials, banners and rewarded ads, each an
// object that the caller creates for a unit id, subscribes to, loads, shows and destroys.
//
//   auto ad = std::make_unique<ads::admob::InterstitialAd>(GetWorld(), unitId);
//   connections_.push_back(ad->OnAdLoaded.Add([this] { ... }));
//   ad->LoadAd(ads::admob::AdRequest{});
//   if (ad->IsLoaded()) ad->Show();
//
// Events reach the game on the main thread, from the ads' event pump, never inside the call that
// caused them. Destroying an object (Destroy, or its destructor) withdraws its ad: nothing it
// asked for is delivered after that, and a destroyed object is never loaded or shown.
//
// Codes of a failed load (AdError::code): 0 internal error, 1 invalid request (among them an
// empty or placeholder unit id), 2 network error, 3 no fill; `ads admob error N` forces one.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "packages/ads/ad_backend.h"
#include "packages/ads/lifetime.h"
#include "packages/ads/signal.h"

namespace engine {
class World;
}

namespace ads::admob {

// Google's public test units, which every test build uses.
inline constexpr const char* kTestInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";
inline constexpr const char* kTestBannerUnit = "ca-app-pub-3940256099942544/6300978111";
inline constexpr const char* kTestRewardedUnit = "ca-app-pub-3940256099942544/5224354917";

struct AdRequest {
    std::vector<std::string> keywords;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct Reward {
    std::string type = "coins";
    double amount = 1.0;
};

// Where a banner is placed (the SDK's order: Top is its first value).
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
// A banner's size: 320 × 50, or a strip as wide as the screen.
enum class AdSize { Banner, SmartBanner };

// The SDK itself.
class MobileAds {
public:
    // Starts the SDK; `onInitialized` is called from the event pump once it is up.
    static void Initialize(engine::World& world, std::function<void()> onInitialized);
    static bool IsInitialized(engine::World& world);
    // Whether the app pauses while the SDK has the screen, on iOS; kept, for the record.
    static void SetiOSAppPauseOnBackground(engine::World& world, bool pause);
};

namespace detail {
// What the SDK's full-screen ad objects share: their unit, the ad they hold and its loading.
class FullScreenAd {
public:
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    Signal<> OnAdLoaded;
    Signal<const AdError&> OnAdFailedToLoad;
    Signal<> OnAdOpening;
    Signal<> OnAdClosed;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }
    const std::string& UnitId() const { return unit_; }

protected:
    FullScreenAd(engine::World& world, std::string unitId, Format format);
    ~FullScreenAd();
    // The loaded ad on the screen, its opening and closing raised here and `finished` passed on.
    // False with `why` when it cannot show; nothing is raised then.
    bool Play(std::function<void()> finished, std::string& why);
    void Note(std::string_view what) const;

    AdBackend& backend_;
    std::string unit_;
    Format format_;
    AdBackend::AdId ad_ = 0;
    bool destroyed_ = false;
    Lifetime lifetime_;
};
}  // namespace detail

class InterstitialAd : public detail::FullScreenAd {
public:
    InterstitialAd(engine::World& world, std::string unitId);
    void Show();
};

class BannerView {
public:
    BannerView(engine::World& world, std::string unitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    Signal<> OnAdLoaded;
    Signal<const AdError&> OnAdFailedToLoad;
    Signal<> OnAdOpening;
    Signal<> OnAdClosed;

    // Loads an ad into the banner; a banner that loads shows itself, as the SDK's do.
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }
    bool IsVisible() const;
    const std::string& UnitId() const { return unit_; }

private:
    AdBackend& backend_;
    std::string unit_;
    AdBackend::BannerId banner_ = 0;
    bool destroyed_ = false;
    Lifetime lifetime_;
};

class RewardedAd : public detail::FullScreenAd {
public:
    RewardedAd(engine::World& world, std::string unitId);

    Signal<const AdError&> OnAdFailedToShow;
    Signal<const Reward&> OnUserEarnedReward;

    void Show();
};

// The SDK's error for a backend's answer.
AdError ErrorOf(const AdBackend::Answer& answer);

}  // namespace ads::admob
