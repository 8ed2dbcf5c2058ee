#pragma once
// A rewarded screen's Chartboost video, cached for the SDK's default location. It sits on the
// screen's object beside the QuendraRewardedAdScript whose reward it pays.
//
//   {"type": "ChartboostRewadedAdScript"}
//
// It listens to Chartboost's eight rewarded-video delegates while it is enabled, and asks for a
// video before its first frame. Showing caches the next video at once; with none cached it asks
// for one and, in one-button mode, hands over to AdColony. A completed video writes
// "User Rewarded" and credits the screen; a video that fails to load writes "User Fail"; a
// dismissed or closed one is followed by a new cache request. Asked whether it may display a
// video, it always says yes.

#include <vector>

#include "engine/core/component.h"
#include "packages/ads/signal.h"

namespace game {

class ChartboostRewadedAdScript : public engine::Component {
public:
    // Shows the cached video, or asks for one and hands over to AdColony in one-button mode.
    void ShowChartboostRewardedVedio();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CacheVideo();

    bool showRewardedVideo = true;
    std::vector<ads::Connection> connections_;
};

}  // namespace game
