#pragma once
// A rewarded screen's AppLovin video: the unit `adUnitId` kept loaded through AppLovin's MAX
// SDK, with a back-off after failed loads. It sits on the screen's object beside the
// QuendraRewardedAdScript whose reward it pays.
//
//   {"type": "AppLovinRewardedAdScript", "fields": {"adUnitId": "9f1c0b7e5a2d4e61"}}
//
// Before its first frame it subscribes to the SDK's eight rewarded events and loads. A failed
// load writes "User Fail" and tries again after 2, 4, 8, 16, 32 and then 64 seconds of game time
// (the delayed call "LoadRewardedAd"); a load that succeeds starts the count again. A video that
// is hidden, or fails to display, is loaded again. A received reward writes "User rewarded" in
// one-button mode and "User Rewarded" otherwise, and credits the screen.
//
// The SDK itself is started by the ad host; until it is, loads fail like any other. The handlers
// are subscribed once per component, however often InitializeRewardedAds is pressed, and go
// with it.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "packages/ads/signal.h"

namespace game {

class AppLovinRewardedAdScript : public engine::Component {
public:
    static constexpr int kLongestBackOffPower = 6;  // 2^6 = 64 seconds

    std::string adUnitId = "YOUR_AD_UNIT_ID";

    // Subscribes to the rewarded events (the first time) and loads.
    void InitializeRewardedAds();
    // Loads the unit; also the back-off's delayed call.
    void LoadRewardedAd();
    // Shows the loaded unit, or hands over to Chartboost in one-button mode.
    void ShowRewardedAdApplovin();

    // Consecutive failed loads.
    int RetryAttempt() const { return retryAttempt; }
    // Seconds before the retry after the `attempt`-th failure in a row (1, 2, ...).
    static double BackOffSeconds(int attempt);

    void Start() override;
    void OnDestroy() override;

private:
    int retryAttempt = 0;
    std::vector<ads::Connection> connections_;
};

}  // namespace game
