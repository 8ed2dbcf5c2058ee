#pragma once
// A rewarded screen's AdMob video: one rewarded-ad object at a time, created and loaded before
// the screen's first frame and replaced by a fresh one each time a video closes. It sits on the
// screen's object beside the QuendraRewardedAdScript whose reward it pays.
//
//   {"type": "AdmobRewardedAdScriptLegacy",
//    "fields": {"AdmobRewardedAdID": "ca-app-pub-7070707070707070/1212121212"}}
//
// The unit is AdMob's public test unit while the ad host's TestModesAllNetworks asks for test
// ads, else `AdmobRewardedAdID`. An earned reward writes "User Rewarded" and credits the screen;
// a video that cannot show writes "User Failed". A load that fails leaves the screen without an
// AdMob video until the next one is created (after a close, or by LoadRewardedAddAdmob).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "packages/ads/admob.h"
#include "packages/ads/signal.h"

namespace game {

class AdmobRewardedAdScriptLegacy : public engine::Component {
public:
    std::string AdmobRewardedAdID;

    // Shows the loaded video; without one, logs "Rewarded ad is not ready yet" and, in
    // one-button mode, hands over to AppLovin.
    void ShowRewardedAdAdmob();
    // Both create a new rewarded-ad object, in place of the current one, and load it.
    void LoadRewardedAddAdmob();
    void CreateAndLoadRewardedAd();

    void Start() override;
    void OnDestroy() override;

    // The current ad object, for tests and the inspector (nullptr before the first load).
    const ads::admob::RewardedAd* CurrentAd() const { return rewardedAd.get(); }

private:
    std::unique_ptr<ads::admob::RewardedAd> rewardedAd;
    std::vector<ads::Connection> connections_;  // the current ad's five handlers
};

}  // namespace game
