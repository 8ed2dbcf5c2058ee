#pragma once
// AppLovin's MAX SDK, as the game calls it: one SDK object per world, which loads, shows and
// tells about ads by their ad unit ids. Every event goes to every handler subscribed to it, with
// the ad unit id it is about.
//
//   ads::MaxSdk& max = ads::MaxSdk::Of(GetWorld());
//   connections_.push_back(max.OnInterstitialLoadedEvent.Add(
//       [this](const std::string& unit, const ads::MaxSdk::AdInfo&) { retryAttempt = 0; }));
//   max.LoadInterstitial(adUnitId);
//   if (max.IsInterstitialReady(adUnitId)) max.ShowInterstitial(adUnitId);
//
// The SDK must be initialised (SetSdkKey, InitializeSdk) before it loads anything: a load before
// that fails with code -1. Error codes: 204 no fill, -1009 no network, -5603 invalid ad unit id,
// -23 another ad is on the screen, -24 the ad is not ready; `ads applovin error N` forces one.
// Banners are created hidden and shown with ShowBanner.

#include <map>
#include <string>

#include "packages/ads/ad_backend.h"
#include "packages/ads/lifetime.h"
#include "packages/ads/signal.h"

namespace engine {
class World;
}

namespace ads {

class MaxSdk {
public:
    struct AdInfo {
        std::string adUnitIdentifier;
        std::string networkName = "AppLovin";
        double revenue = 0.0;
    };
    struct ErrorInfo {
        int code = 0;
        std::string message;
    };
    struct Reward {
        std::string label = "coins";
        int amount = 1;
    };
    enum class BannerPosition {
        TopLeft,
        TopCenter,
        TopRight,
        Centered,
        CenterLeft,
        CenterRight,
        BottomLeft,
        BottomCenter,
        BottomRight
    };

    explicit MaxSdk(engine::World& world);
    static MaxSdk& Of(engine::World& world);

    // ----- The SDK -----
    void SetSdkKey(std::string key);
    void InitializeSdk();
    bool IsInitialized() const { return initialized_; }
    Signal<> OnSdkInitializedEvent;

    // ----- Interstitials -----
    void LoadInterstitial(const std::string& adUnitId);
    bool IsInterstitialReady(const std::string& adUnitId) const;
    void ShowInterstitial(const std::string& adUnitId);
    Signal<const std::string&, const AdInfo&> OnInterstitialLoadedEvent;
    Signal<const std::string&, const ErrorInfo&> OnInterstitialLoadFailedEvent;
    Signal<const std::string&, const AdInfo&> OnInterstitialDisplayedEvent;
    Signal<const std::string&, const AdInfo&> OnInterstitialClickedEvent;
    Signal<const std::string&, const AdInfo&> OnInterstitialHiddenEvent;
    Signal<const std::string&, const ErrorInfo&, const AdInfo&>
        OnInterstitialAdFailedToDisplayEvent;

    // ----- Banners -----
    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    void DestroyBanner(const std::string& adUnitId);
    bool IsBannerVisible(const std::string& adUnitId) const;
    Signal<const std::string&, const AdInfo&> OnBannerAdLoadedEvent;
    Signal<const std::string&, const ErrorInfo&> OnBannerAdLoadFailedEvent;
    Signal<const std::string&, const AdInfo&> OnBannerAdClickedEvent;
    Signal<const std::string&, const AdInfo&> OnBannerAdRevenuePaidEvent;

    // ----- Rewarded ads -----
    void LoadRewardedAd(const std::string& adUnitId);
    bool IsRewardedAdReady(const std::string& adUnitId) const;
    void ShowRewardedAd(const std::string& adUnitId);
    Signal<const std::string&, const AdInfo&> OnRewardedAdLoadedEvent;
    Signal<const std::string&, const ErrorInfo&> OnRewardedAdLoadFailedEvent;
    Signal<const std::string&, const AdInfo&> OnRewardedAdDisplayedEvent;
    Signal<const std::string&, const AdInfo&> OnRewardedAdClickedEvent;
    Signal<const std::string&, const AdInfo&> OnRewardedAdRevenuePaidEvent;
    Signal<const std::string&, const AdInfo&> OnRewardedAdHiddenEvent;
    Signal<const std::string&, const ErrorInfo&, const AdInfo&> OnRewardedAdFailedToDisplayEvent;
    Signal<const std::string&, const Reward&, const AdInfo&> OnRewardedAdReceivedRewardEvent;

    // The SDK's error for a backend's answer.
    static ErrorInfo ErrorOf(const AdBackend::Answer& answer);

private:
    // A full-screen format's events, so that interstitials and rewarded ads share their steps.
    struct FullScreenEvents;
    FullScreenEvents EventsOf(Format format);
    void Load(Format format, const std::string& adUnitId);
    void Show(Format format, const std::string& adUnitId);
    bool Ready(Format format, const std::string& adUnitId) const;

    AdBackend& backend_;
    std::string sdkKey_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::map<std::string, AdBackend::AdId, std::less<>> interstitials_;
    std::map<std::string, AdBackend::AdId, std::less<>> rewarded_;
    std::map<std::string, AdBackend::BannerId, std::less<>> banners_;
    Lifetime lifetime_;
};

}  // namespace ads
