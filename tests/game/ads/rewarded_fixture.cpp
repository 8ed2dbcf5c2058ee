/*
 * Builds the world that the rewarded tests share and drives its ad networks through the test
 * backend. SetUp gives the networks their quick answers, starts the SDKs and makes the labels;
 * after that each Screen call adds one rewarded screen, and Press runs a show step on it. The
 * game's network is translated to the SDK's in one place, so settings, skips and recorded counts
 * speak of the same network. A test that wants another fill, error or latency for a screen's first
 * load changes it before the frame in which the components start.
 */
#include "game/ads/rewarded_fixture.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "packages/ads/adcolony.h"
#include "packages/ads/applovin.h"

namespace game_test {

ads::Network SdkNetwork(RewardedNetwork network) {
    // There is no default, so a compiler that checks switches over enums can point here when a
    // network is added.
    switch (network) {
        case RewardedNetwork::Quendra:
            return ads::Network::Quendra;
        case RewardedNetwork::AdMob:
            return ads::Network::AdMob;
        case RewardedNetwork::AppLovin:
            return ads::Network::AppLovin;
        case RewardedNetwork::Chartboost:
            return ads::Network::Chartboost;
        case RewardedNetwork::AdColony:
            return ads::Network::AdColony;
    }
    return ads::Network::Quendra;
}

void RewardedTest::SetUp() {
    GameTest::SetUp();
    for (const RewardedNetwork network : kAllNetworks) {
        Set(network, "fill", "1");
        Set(network, "latency", fmt::format("{}", kLatency));
        Set(network, "rewarded-seconds", fmt::format("{}", kVideoSeconds));
    }
    // Starting from the current settings keeps the fill, latency and video length set in the loop
    // above; ReplaceSettings puts the whole struct in place.
    ads::NetworkSettings colony = Backend().Settings(ads::Network::AdColony);
    colony.rewardedZones = {kZone};
    Backend().ReplaceSettings(ads::Network::AdColony, colony);

    const int scene = World().ActiveSceneId();
    host = &World().CreateObject("AdCallScriptPrefab", scene);
    host->AddComponent<game::TestModesAllNetworks>();
    // What the host's interstitial manager does when the game starts.
    ads::MaxSdk& max = ads::MaxSdk::Of(World());
    max.SetSdkKey("test-sdk-key");
    max.InitializeSdk();
    ads::AdColony::Of(World()).Configure("app-test", {}, {kZone});
    Frames(1);
    // A fatal failure in SetUp keeps the test body from running, so no test starts without
    // AppLovin's SDK.
    ASSERT_TRUE(max.IsInitialized());

    for (const char* name : {"CoinBalance", "StatusQuendra", "StatusAdmob", "StatusAppLovin",
                             "StatusChartboost", "StatusAdColony", game::kOneButtonStatusName}) {
        World().CreateObject(name, scene).AddComponent<engine::Text>();
    }
}

game::QuendraRewardedAdScript& RewardedTest::Screen(const ScreenOptions& options) {
    // The object is kept out of the world until Place below, when its fields are filled in and its
    // sibling components are all there.
    engine::SceneObject& o =
        World().CreateObject("RewardedScreen", World().ActiveSceneId(), nullptr, /*place=*/false);
    auto& config = o.AddComponent<game::QuendraRewardedAdScript>();
    config.DB_Key = "coins";
    config.textObjName = "CoinBalance";
    config.IsRewardedValueInt = options.intMode;
    config.RewardedValueInt = 50;
    config.RewardedValueFloat = 2.5f;
    config.isRewardedAdsOneButtonClick = options.oneButton;
    config.gameId = "3912467";
    config.myPlacementId = kPlacement;
    // The list decides about the other four networks. The Quendra component is added to each
    // screen, listed or not, because it holds the balance key and the reward amounts.
    const auto has = [&](RewardedNetwork n) {
        return std::find(options.networks.begin(), options.networks.end(), n) !=
               options.networks.end();
    };
    if (has(RewardedNetwork::AdMob)) {
        o.AddComponent<game::AdmobRewardedAdScriptLegacy>().AdmobRewardedAdID =
            "ca-app-pub-7070707070707070/1212121212";
    }
    if (has(RewardedNetwork::AppLovin))
        o.AddComponent<game::AppLovinRewardedAdScript>().adUnitId = "9f1c0b7e5a2d4e61";
    if (has(RewardedNetwork::Chartboost)) o.AddComponent<game::ChartboostRewadedAdScript>();
    if (has(RewardedNetwork::AdColony))
        o.AddComponent<game::AdColonyRewardedAdScript>().AdColonyRewardedZoneID = kZone;
    World().Place({&o});
    return config;
}

// A fatal assertion returns from this function only: after a refused setting the calling test runs
// on, with the failure recorded.
void RewardedTest::Set(RewardedNetwork network, const std::string& setting,
                       const std::string& value) {
    std::string error;
    ASSERT_TRUE(Backend().ChangeSetting(SdkNetwork(network), setting, value, error)) << error;
}

void RewardedTest::Press(game::QuendraRewardedAdScript& screen, RewardedNetwork network) {
    switch (network) {
        case RewardedNetwork::Quendra:
            screen.ShowRewardedAdQuendra();
            return;
        case RewardedNetwork::AdMob:
            On<game::AdmobRewardedAdScriptLegacy>(screen).ShowRewardedAdAdmob();
            return;
        case RewardedNetwork::AppLovin:
            On<game::AppLovinRewardedAdScript>(screen).ShowRewardedAdApplovin();
            return;
        case RewardedNetwork::Chartboost:
            On<game::ChartboostRewadedAdScript>(screen).ShowChartboostRewardedVedio();
            return;
        case RewardedNetwork::AdColony:
            On<game::AdColonyRewardedAdScript>(screen).ShowAdColonyRewardedAd();
            return;
    }
}

void RewardedTest::Skip(RewardedNetwork network) {
    std::string error;
    EXPECT_TRUE(Backend().EndFullScreen(SdkNetwork(network), error)) << error;
}

}  // namespace game_test
