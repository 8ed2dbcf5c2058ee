#pragma once
// A rewarded-video screen's configuration and its Quendra video. The screen's object carries
// this component beside the other networks' rewarded components, which read the reward from it:
// which stored key holds the balance, how much a watched video pays, whether the balance is an
// int or a float, which label shows it, and whether the screen runs in one-button mode (one
// button that tries Quendra, AdMob, AppLovin, Chartboost and AdColony in turn).
//
//   {"type": "QuendraRewardedAdScript", "fields": {"DB_Key": "coins", "textObjName": "Balance",
//       "IsRewardedValueInt": true, "RewardedValueInt": 50, "RewardedValueFloat": 0,
//       "isRewardedAdsOneButtonClick": false, "gameId": "3912467",
//       "myPlacementId": "rewardedVideo"}}
//
// Before its first frame it puts its one-button flag in force for every network, seeds the
// balance with 100 on a first visit (saved at once), shows the balance and starts Quendra, in
// test mode when the ad host's TestModesAllNetworks says so. A finished Quendra video of its own
// placement writes "User Rewarded" and credits the screen; a skipped one "User Skip"; a failed
// one "User Failed". Videos of other placements (Quendra's interstitials) pay nothing, and the
// screen stops listening to Quendra when it goes.
//
// The credit step, shared by every network of the screen, adds the configured amount to the
// stored balance (an int stops at the int's limit), saves and shows it; with the key gone, or
// holding a value of the other kind, it credits nothing.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "packages/ads/quendra.h"
#include "packages/ads/signal.h"

namespace game {

class QuendraRewardedAdScript : public engine::Component, public ads::QuendraListener {
public:
    static constexpr int kSeedBalance = 100;

    std::string DB_Key;
    std::string textObjName;
    bool IsRewardedValueInt = false;
    int RewardedValueInt = 0;
    float RewardedValueFloat = 0.0f;
    bool isRewardedAdsOneButtonClick = false;
    std::string gameId;
    std::string myPlacementId;

    // The one-button mode in force: the last screen created wins.
    static inline bool isRewardedAdsOneButtonClickStatic = false;

    // Shows the Quendra video of `myPlacementId`, or hands over to AdMob in one-button mode.
    void ShowRewardedAdQuendra();
    // Shows the stored balance in the label named `textObjName`.
    void UpdateCoins();
    // Leaves the screen for the scene at build index `levelIndex`.
    void OpenMenuScene(int levelIndex);

    // The credit step: the configured amount onto the stored balance, saved and shown.
    void CreditReward();

    void Start() override;
    void OnDestroy() override;

    void OnQuendraAdsReady(const std::string& placementId) override;
    void OnQuendraAdsDidError(const std::string& message) override;
    void OnQuendraAdsDidStart(const std::string& placementId) override;
    void OnQuendraAdsDidFinish(const std::string& placementId, ads::ShowResult result) override;

private:
    ads::Connection listening_;
};

// The configuration holder on a network component's screen object; nullptr, with a warning
// naming the object, when it has none (the reward then pays nothing).
QuendraRewardedAdScript* RewardConfigurationOf(const engine::Component& network);

}  // namespace game
