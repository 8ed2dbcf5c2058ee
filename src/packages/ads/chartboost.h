#pragma once
// Chartboost, as the game calls it: one SDK object per world that caches and shows
// interstitials and rewarded videos by location (the game uses the SDK's default location) and
// tells its delegates what happened. The SDK starts by itself on first use (its app id and
// signature are the SDK's own settings) and says so through didInitialize.
//
//   ads::Chartboost& cb = ads::Chartboost::Of(GetWorld());
//   connections_.push_back(cb.didCacheInterstitial.Add([](const std::string& location) {}));
//   cb.CacheInterstitial(ads::Chartboost::kDefaultLocation);
//   if (cb.HasInterstitial(location)) cb.ShowInterstitial(location);
//
// With automatic caching on, the SDK caches the next ad of a location by itself once the last
// one has been shown. Errors (CBImpressionError): 0 internal, 1 internet unavailable, 6 no ad
// found, 8 an impression is already visible, 18 invalid location; `ads chartboost error N`
// forces one.

#include <map>
#include <string>

#include "packages/ads/ad_backend.h"
#include "packages/ads/lifetime.h"
#include "packages/ads/signal.h"

namespace engine {
class World;
}

namespace ads {

class Chartboost {
public:
    static constexpr const char* kDefaultLocation = "Default";
    using CBImpressionError = int;
    using CBClickError = int;

    explicit Chartboost(engine::World& world);
    static Chartboost& Of(engine::World& world);

    void SetAutoCacheAds(bool autoCache) { autoCache_ = autoCache; }
    bool GetAutoCacheAds() const { return autoCache_; }

    void CacheInterstitial(const std::string& location);
    bool HasInterstitial(const std::string& location) const;
    void ShowInterstitial(const std::string& location);
    void CacheRewardedVideo(const std::string& location);
    bool HasRewardedVideo(const std::string& location) const;
    void ShowRewardedVideo(const std::string& location);

    // The delegates.
    Signal<bool> didInitialize;
    Signal<const std::string&, CBImpressionError> didFailToLoadInterstitial;
    Signal<const std::string&> didDismissInterstitial;
    Signal<const std::string&> didCloseInterstitial;
    Signal<const std::string&> didClickInterstitial;
    Signal<const std::string&> didCacheInterstitial;
    Signal<const std::string&> didDisplayInterstitial;
    Signal<const std::string&, CBClickError> didFailToRecordClick;
    Signal<const std::string&, CBImpressionError> didFailToLoadRewardedVideo;
    Signal<const std::string&> didDismissRewardedVideo;
    Signal<const std::string&> didCloseRewardedVideo;
    Signal<const std::string&> didClickRewardedVideo;
    Signal<const std::string&> didCacheRewardedVideo;
    Signal<const std::string&, int> didCompleteRewardedVideo;
    Signal<const std::string&> didDisplayRewardedVideo;
    Signal<> didPauseClickForConfirmation;
    Signal<const std::string&> willDisplayVideo;
    // Asked before a rewarded video shows: a handler that sets `display` to false keeps it off.
    Signal<const std::string&, bool&> shouldDisplayRewardedVideo;

    static CBImpressionError ErrorOf(const AdBackend::Answer& answer);

private:
    void Start();
    void Cache(Format format, const std::string& location, bool byTheGame);
    void Show(Format format, const std::string& location);
    bool Has(Format format, const std::string& location) const;

    AdBackend& backend_;
    bool autoCache_ = true;
    bool started_ = false;
    std::map<std::string, AdBackend::AdId, std::less<>> interstitials_;
    std::map<std::string, AdBackend::AdId, std::less<>> rewarded_;
    std::map<std::string, int, std::less<>> caching_;  // requests on their way, by format:location
    Lifetime lifetime_;
};

}  // namespace ads
