#pragma once
// What the five rewarded-video components of a screen share: the status label each network
// writes into, the one-button chain that passes a show on to the next network, and the ad
// host's test switch. A rewarded screen is one scene object carrying up to five components, one
// per network, beside the QuendraRewardedAdScript that holds the screen's configuration.
//
//   if (max.IsRewardedAdReady(adUnitId)) max.ShowRewardedAd(adUnitId);
//   else game::HandOverRewarded(GetObject(), game::RewardedNetwork::AppLovin);
//   ...
//   game::SetRewardedStatus(GetWorld(), game::RewardedNetwork::AppLovin, "User Rewarded");
//
// Labels are found by object name each time they are written, so a screen's labels may come and
// go; a missing label is skipped.

#include <string_view>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game {

// The networks in the order of the one-button chain.
enum class RewardedNetwork { Quendra, AdMob, AppLovin, Chartboost, AdColony };

inline constexpr const char* kOneButtonStatusName = "StatusRewardOneClick";

// The name of the status label `network` writes into while one-button mode is off.
const char* StatusNameOf(RewardedNetwork network);

// Whether one-button mode is in force (the last rewarded screen created set it).
bool OneButtonMode();

// The status step: writes `text` into "StatusRewardOneClick" while one-button mode is in force,
// else into the network's own label.
void SetRewardedStatus(engine::World& world, RewardedNetwork network, std::string_view text);

// The chain's next step after `from` found nothing ready: in one-button mode, the show step of
// the next network in the order, when `screen` carries its component. Otherwise the attempt
// ends there, as it always does after AdColony.
void HandOverRewarded(engine::SceneObject& screen, RewardedNetwork from);

// `isTestAdds` of the ad host's TestModesAllNetworks. Without a host or switch the switch's own
// default (test mode) stands, with a warning naming `who`: a build that lost its host should not
// serve live ads it was never set up for.
bool RewardedTestMode(engine::World& world, std::string_view who);

}  // namespace game
