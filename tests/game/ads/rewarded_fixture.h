#pragma once
// The fixture of the rewarded-screen tests: the game's headless engine with the ad host (a
// TestModesAllNetworks on "AdCallScriptPrefab"), the SDKs the host would start (AppLovin's and
// AdColony's) already started, every network filling at once with short videos, the balance
// label "CoinBalance" and every status label. A test makes the screen it needs with Screen().

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/prefs/pref_store.h"
#include "game/ads/ad_colony_rewarded_ad_script.h"
#include "game/ads/admob_rewarded_ad_script_legacy.h"
#include "game/ads/app_lovin_rewarded_ad_script.h"
#include "game/ads/chartboost_rewaded_ad_script.h"
#include "game/ads/quendra_rewarded_ad_script.h"
#include "game/ads/rewarded_steps.h"
#include "game/ads/test_modes_all_networks.h"
#include "game/support/level_fixture.h"
#include "packages/ads/ad_backend.h"

namespace game_test {

inline constexpr const char* kZone = "vz_rewarded_coins";
inline constexpr const char* kPlacement = "rewardedVideo";
inline constexpr double kVideoSeconds = 2.0;
inline constexpr double kLatency = 0.5;

using game::RewardedNetwork;

inline constexpr RewardedNetwork kAllNetworks[] = {
    RewardedNetwork::Quendra, RewardedNetwork::AdMob, RewardedNetwork::AppLovin,
    RewardedNetwork::Chartboost, RewardedNetwork::AdColony};

// What the SDK calls each rewarded network.
ads::Network SdkNetwork(RewardedNetwork network);

struct ScreenOptions {
    bool oneButton = false;
    bool intMode = true;
    std::vector<RewardedNetwork> networks{std::begin(kAllNetworks), std::end(kAllNetworks)};
};

class RewardedTest : public GameTest {
protected:
    void SetUp() override;

    // A rewarded screen made now, as a scene load makes it ("coins", 50 or 2.5 a video); its
    // components start in the next frame.
    game::QuendraRewardedAdScript& Screen(const ScreenOptions& options = {});
    template <class T>
    T& On(game::QuendraRewardedAdScript& screen) {
        T* component = screen.GetComponent<T>();
        EXPECT_NE(component, nullptr);
        return *component;
    }

    void Set(RewardedNetwork network, const std::string& setting, const std::string& value);
    // Shows the network's video through its show step (its button).
    void Press(game::QuendraRewardedAdScript& screen, RewardedNetwork network);
    // Ends the video on the screen early, as the player's skip does.
    void Skip(RewardedNetwork network);

    const ads::AdBackend::Activity& Record(RewardedNetwork network) {
        return Backend().ActivityOf(SdkNetwork(network), ads::Format::Rewarded);
    }
    bool Playing(RewardedNetwork network) {
        return Backend().AnyVisible(SdkNetwork(network), ads::Format::Rewarded);
    }
    ads::AdBackend& Backend() { return ads::AdBackend::Of(World()); }
    engine::PrefStore& Prefs() { return engine->Prefs(); }
    std::string Status(RewardedNetwork network) { return TextOf(game::StatusNameOf(network)); }
    std::string OneButtonStatus() { return TextOf(game::kOneButtonStatusName); }

    engine::SceneObject* host = nullptr;
};

}  // namespace game_test
