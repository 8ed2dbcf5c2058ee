#pragma once
// A rewarded screen's AdColony video from the zone `AdColonyRewardedZoneID`, the last in the
// one-button chain. It sits on the screen's object beside the QuendraRewardedAdScript whose
// reward it pays.
//
//   {"type": "AdColonyRewardedAdScript", "fields": {"AdColonyRewardedZoneID": "vz_rewarded_coins"}}
//
// Before its first frame it subscribes to AdColony's events and requests a video, with the
// pre- and post-video popups. AdColony hands every filled ad, whoever asked for it, to one
// event: the component keeps the last one and shows that, then requests the next. A granted
// reward writes "User rewarded" in one-button mode and "User Rewarded" otherwise and credits the
// screen; a refused one writes "User Fail"; either way a new video is requested. An expiring ad
// is requested again for its zone.
//
// The SDK is configured by the ad host; until it is, requests fail for their zone.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "packages/ads/adcolony.h"
#include "packages/ads/signal.h"

namespace game {

class AdColonyRewardedAdScript : public engine::Component {
public:
    std::string AdColonyRewardedZoneID;

    // Shows the last filled ad and requests the next; nothing without one.
    void ShowAdColonyRewardedAd();
    // Requests a new video for the zone.
    void LoadAdcolonyRewardedAd();

    // The last filled ad (null until one came).
    const std::shared_ptr<ads::AdColony::InterstitialAd>& LastAd() const { return _ad; }

    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<ads::AdColony::InterstitialAd> _ad;
    std::vector<ads::Connection> connections_;
};

}  // namespace game
