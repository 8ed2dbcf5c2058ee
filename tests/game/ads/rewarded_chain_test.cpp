// The one-button chain: a show that finds nothing ready passes on to the next network of the
// fixed order while one-button mode is in force, only to a network the screen carries, and not
// at all otherwise.

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/ads/rewarded_fixture.h"

namespace game_test {
namespace {

// The tests count this log line as proof that the chain asked AdMob, which found no ad to show; a
// chain that passed over AdMob would leave the count at 0.
constexpr const char* kAdMobNotReady = "Rewarded ad is not ready yet";

using RewardedChainTest = RewardedTest;

TEST_F(RewardedChainTest, OnlyAppLovinReadyTheQuendraButtonShowsAppLovinsVideo) {
    Prefs().SetInt("coins", 100);
    // SetUp has left fill at 1 for all five, so this leaves AppLovin as the one with a video. It
    // has to happen before the screen's first loads go out, a frame after Screen().
    for (const RewardedNetwork n : kAllNetworks) {
        if (n != RewardedNetwork::AppLovin) Set(n, "fill", "0");
    }
    auto& screen = Screen({.oneButton = true});
    RunSeconds(kLatency + 0.5);
    // Taken once the first loads are answered, so the comparison below sees only what the press
    // causes.
    const int chartboostLoads = Record(RewardedNetwork::Chartboost).loads;
    screen.ShowRewardedAdQuendra();
    EXPECT_EQ(engine::Log::Count(kAdMobNotReady), 1u) << "AdMob was tried";
    EXPECT_EQ(Record(RewardedNetwork::AppLovin).shows, 1);
    EXPECT_EQ(Record(RewardedNetwork::Chartboost).loads, chartboostLoads) << "no further";
    RunSeconds(kVideoSeconds + 0.5);
    // In one-button mode the text goes to the shared label and AppLovin's own stays empty; the
    // balance goes from 100 to 100 + 50.
    EXPECT_EQ(OneButtonStatus(), "User rewarded");
    EXPECT_EQ(Status(RewardedNetwork::AppLovin), "");
    EXPECT_EQ(Prefs().GetInt("coins"), 150);
}

TEST_F(RewardedChainTest, NothingReadyAnywhereTheChainEndsAtAdColonyWithoutAStatus) {
    for (const RewardedNetwork n : kAllNetworks)
        Set(n, "fill", "0");
    auto& screen = Screen({.oneButton = true});
    RunSeconds(kLatency + 0.5);
    // The failed loads have written their own texts; clear them to see what the chain writes.
    game::SetRewardedStatus(World(), RewardedNetwork::Quendra, "");
    // The chain's last two steps differ: Chartboost with nothing ready asks for a video, so its
    // count rises by one, while AdColony's stays where it was.
    const int chartboostLoads = Record(RewardedNetwork::Chartboost).loads;
    const int colonyLoads = Record(RewardedNetwork::AdColony).loads;
    screen.ShowRewardedAdQuendra();
    EXPECT_EQ(engine::Log::Count(kAdMobNotReady), 1u);
    EXPECT_EQ(Record(RewardedNetwork::Chartboost).loads, chartboostLoads + 1)
        << "Chartboost asks for a video";
    EXPECT_EQ(Record(RewardedNetwork::AdColony).loads, colonyLoads) << "AdColony does nothing";
    for (const RewardedNetwork n : kAllNetworks)
        EXPECT_EQ(Record(n).shows, 0);
    EXPECT_EQ(OneButtonStatus(), "");
}

// The order runs Quendra, AdMob, AppLovin, Chartboost, AdColony. With AppLovin absent the chain
// ends after AdMob instead of skipping ahead to Chartboost.
TEST_F(RewardedChainTest, TheChainStopsAtANetworkTheScreenDoesNotCarry) {
    Set(RewardedNetwork::Quendra, "fill", "0");
    Set(RewardedNetwork::AdMob, "fill", "0");
    auto& screen = Screen({.oneButton = true,
                           .networks = {RewardedNetwork::Quendra, RewardedNetwork::AdMob,
                                        RewardedNetwork::Chartboost}});
    RunSeconds(kLatency + 0.5);
    // Without a ready Chartboost video, zero shows below would prove nothing about the chain.
    ASSERT_TRUE(Backend().AnyReady(ads::Network::Chartboost, ads::Format::Rewarded));
    screen.ShowRewardedAdQuendra();
    EXPECT_EQ(engine::Log::Count(kAdMobNotReady), 1u);
    EXPECT_EQ(Record(RewardedNetwork::Chartboost).shows, 0) << "no AppLovin, so no hand-over";
}

TEST_F(RewardedChainTest, OutsideOneButtonModeEachButtonTriesItsOwnNetworkOnly) {
    for (const RewardedNetwork n : kAllNetworks) {
        // The two that are starved stand just before AppLovin and AdColony in the order, which
        // stay ready, so a wrong hand-over would show up as a video.
        if (n == RewardedNetwork::AdMob || n == RewardedNetwork::Chartboost) Set(n, "fill", "0");
    }
    auto& screen = Screen();
    RunSeconds(kLatency + 0.5);
    const int chartboostLoads = Record(RewardedNetwork::Chartboost).loads;
    Press(screen, RewardedNetwork::AdMob);
    EXPECT_EQ(engine::Log::Count(kAdMobNotReady), 1u);
    EXPECT_EQ(Record(RewardedNetwork::AppLovin).shows, 0) << "AppLovin is ready but not asked";
    Press(screen, RewardedNetwork::Chartboost);
    EXPECT_EQ(Record(RewardedNetwork::Chartboost).loads, chartboostLoads + 1);
    EXPECT_EQ(Record(RewardedNetwork::AdColony).shows, 0) << "AdColony is ready but not asked";
}

TEST_F(RewardedChainTest, EveryNetworksRewardInOneButtonModeLandsInTheOneLabel) {
    struct Case {
        RewardedNetwork network;
        const char* text;
    };
    for (const Case c : {Case{RewardedNetwork::Quendra, "User Rewarded"},
                         Case{RewardedNetwork::AdMob, "User Rewarded"},
                         Case{RewardedNetwork::AppLovin, "User rewarded"},
                         Case{RewardedNetwork::Chartboost, "User Rewarded"},
                         Case{RewardedNetwork::AdColony, "User rewarded"}}) {
        SCOPED_TRACE(game::StatusNameOf(c.network));
        auto& screen = Screen({.oneButton = true, .networks = {c.network}});
        RunSeconds(kLatency + 0.5);
        // The label outlives each screen, so the last case's text is blanked here; Quendra and
        // AdMob expect the same words, and a leftover would let AdMob pass without a reward.
        game::SetRewardedStatus(World(), c.network, "");
        Press(screen, c.network);
        RunSeconds(kVideoSeconds + 0.5);
        EXPECT_EQ(OneButtonStatus(), c.text);
        EXPECT_EQ(Status(c.network), "");
        World().Destroy(screen.GetObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace game_test
