// The four other networks of a rewarded screen: each one's reward, failure and reload steps,
// AppLovin's back-off, Chartboost's subscriptions following its enabled state, and every
// network's handlers going with the screen.

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ads/rewarded_fixture.h"
#include "packages/ads/admob.h"
#include "packages/ads/applovin.h"

namespace game_test {
namespace {

using RewardedNetworksTest = RewardedTest;

// Every network's video watched to its end: the screen's status label and 50 coins, once.
TEST_F(RewardedNetworksTest, EachNetworksWatchedVideoPaysTheScreensAmountOnce) {
    for (const RewardedNetwork network : kAllNetworks) {
        SCOPED_TRACE(game::StatusNameOf(network));
        // Set afresh for each network, so each must go from 100 to exactly 150; a reward paid
        // twice would give 200.
        Prefs().SetInt("coins", 100);
        auto& screen = Screen({.networks = {network}});
        RunSeconds(kLatency + 0.5);
        Press(screen, network);
        // Long enough for the video to come up, with most of its 2 seconds still to run.
        RunSeconds(0.1);
        ASSERT_TRUE(Playing(network));
        RunSeconds(kVideoSeconds + 0.5);
        EXPECT_EQ(Status(network), "User Rewarded");
        EXPECT_EQ(Prefs().GetInt("coins"), 150);
        EXPECT_EQ(TextOf("CoinBalance"), "150");
        // The new balance must be saved as well as set, or it would be lost if the game ended now.
        EXPECT_FALSE(Prefs().HasUnsavedChanges());
        // All the screens pay into "coins", so the old one goes before the next is made and a
        // single screen is listening at a time.
        World().Destroy(screen.GetObject());
        Frames(1);
    }
}

// A screen destroyed while its video plays: nothing reaches its handlers afterwards.
TEST_F(RewardedNetworksTest, AScreenThatGoesWhileItsVideoPlaysHearsNothingMore) {
    for (const RewardedNetwork network : kAllNetworks) {
        SCOPED_TRACE(game::StatusNameOf(network));
        Prefs().SetInt("coins", 100);
        auto& screen = Screen({.networks = {network}});
        RunSeconds(kLatency + 0.5);
        Press(screen, network);
        RunSeconds(0.1);
        ASSERT_TRUE(Playing(network));
        World().Destroy(screen.GetObject());
        // Runs past the point where the video would have ended and paid, so a handler left behind
        // would have had its chance to write the label or add 50 coins.
        RunSeconds(kVideoSeconds + 0.5);
        EXPECT_EQ(Status(network), "");
        EXPECT_EQ(Prefs().GetInt("coins"), 100);
    }
}

// A screen left while its first loads are on their way: AdMob's answer finds its ad object gone
// and lets the ad go.
TEST_F(RewardedNetworksTest, AScreenLeftWhileItsVideosLoadLeavesNoAdMobAdBehind) {
    auto& screen = Screen();
    // One frame starts the components and sends the first loads; with a latency of 0.5 s their
    // answers are still to come when the screen is destroyed.
    Frames(1);
    EXPECT_EQ(Record(RewardedNetwork::AdMob).loads, 1);
    World().Destroy(screen.GetObject());
    RunSeconds(kLatency + 0.5);
    EXPECT_FALSE(Backend().AnyReady(ads::Network::AdMob, ads::Format::Rewarded));
    for (const RewardedNetwork network : kAllNetworks)
        EXPECT_EQ(Status(network), "");
}

TEST_F(RewardedNetworksTest, AdMobUsesTheTestUnitOnlyWhileTheHostAsksForTestAds) {
    auto& screen = Screen({.networks = {RewardedNetwork::AdMob}});
    Frames(1);
    const auto& admob = On<game::AdmobRewardedAdScriptLegacy>(screen);
    ASSERT_NE(admob.CurrentAd(), nullptr);
    EXPECT_EQ(admob.CurrentAd()->UnitId(), ads::admob::kTestRewardedUnit);
    // The ad made in the first frame carries the test unit. With the host's flag off, a new load
    // has to be asked for, and the ad it makes carries the ID that Screen() configured.
    host->GetComponent<game::TestModesAllNetworks>()->isTestAdds = false;
    On<game::AdmobRewardedAdScriptLegacy>(screen).LoadRewardedAddAdmob();
    // CurrentAd() is asked again instead of being kept from above, since the load may have put
    // another ad object in its place.
    EXPECT_EQ(admob.CurrentAd()->UnitId(), "ca-app-pub-7070707070707070/1212121212");
}

TEST_F(RewardedNetworksTest, AdMobLoadsANewAdAfterEachCloseAndFailsAShowThatCannotHappen) {
    auto& screen = Screen({.networks = {RewardedNetwork::AdMob, RewardedNetwork::AppLovin}});
    RunSeconds(kLatency + 0.5);
    EXPECT_EQ(Record(RewardedNetwork::AdMob).loads, 1);
    Press(screen, RewardedNetwork::AdMob);
    // The video takes 2 of these 2.5 seconds; the rest leaves time for the close event, which
    // sends the second load.
    RunSeconds(kVideoSeconds + 0.5);
    EXPECT_EQ(Record(RewardedNetwork::AdMob).loads, 2) << "a new ad after the close";
    EXPECT_EQ(engine::Log::Count("HandleRewardedAdClosed event received"), 1u);

    // With AppLovin's video on the screen, AdMob's cannot show.
    RunSeconds(kLatency + 0.5);
    Press(screen, RewardedNetwork::AppLovin);
    ASSERT_TRUE(Playing(RewardedNetwork::AppLovin));
    // AdMob's second ad has been filled by now, so this show gets past the not-ready check and
    // fails because the screen is taken. That gives "User Failed", not the "User Fail" that the
    // other networks write.
    Press(screen, RewardedNetwork::AdMob);
    RunSeconds(0.2);
    EXPECT_EQ(Status(RewardedNetwork::AdMob), "User Failed");
    EXPECT_EQ(engine::Log::Count("HandleRewardedAdFailedToShow event received with message: "), 1u);
}

// The wait doubles with each failure in a row and stops growing at the sixth: 2 s after the first,
// 2 to the power 6 = 64 s after the sixth, and 64 s again after the seventh.
TEST_F(RewardedNetworksTest, AppLovinBacksOffTwoFourUpToSixtyFourSecondsAndStartsAgainOnALoad) {
    Set(RewardedNetwork::AppLovin, "error", "204");
    // Without latency a load is answered in the next frame, so the frames counted below are the
    // retry's delay and next to nothing else.
    Set(RewardedNetwork::AppLovin, "latency", "0");
    auto& screen = Screen({.networks = {RewardedNetwork::AppLovin}});
    const auto& applovin = On<game::AppLovinRewardedAdScript>(screen);
    // The first frame starts the component and its load, the second brings the failure, which
    // makes the attempt count 1.
    Frames(2);
    EXPECT_EQ(Status(RewardedNetwork::AppLovin), "User Fail");
    // The frames from each failure to the next load: the retry's delay at 60 frames a second.
    std::vector<int> waits;
    for (int failure = 1; failure <= 7; ++failure) {
        ASSERT_EQ(applovin.RetryAttempt(), failure);
        const int loads = Record(RewardedNetwork::AppLovin).loads;
        int frames = 0;
        // The limit is 70 s of frames, a little over the longest wait, so a retry that never comes
        // ends the loop and fails the test instead of hanging it.
        while (Record(RewardedNetwork::AppLovin).loads == loads && frames < 70 * 60) {
            Frames(1);
            ++frames;
        }
        // Rounding to whole seconds takes up a frame more or less: 121 frames are 2.02 s and count
        // as 2.
        waits.push_back(static_cast<int>(std::lround(frames / 60.0)));
        Frames(1);  // its answer, the next failure
    }
    EXPECT_THAT(waits, ::testing::ElementsAre(2, 4, 8, 16, 32, 64, 64));

    Set(RewardedNetwork::AppLovin, "error", "none");
    // The last frame of the loop brought an eighth failure, whose retry is 64 s away; 70 s covers
    // it, and that load succeeds.
    RunSeconds(70.0);
    EXPECT_EQ(applovin.RetryAttempt(), 0) << "a load starts the count again";
    EXPECT_TRUE(ads::MaxSdk::Of(World()).IsRewardedAdReady("9f1c0b7e5a2d4e61"));
}

TEST_F(RewardedNetworksTest, AppLovinPressedTwiceStillHearsEachEventOnce) {
    Prefs().SetInt("coins", 100);
    auto& screen = Screen({.networks = {RewardedNetwork::AppLovin}});
    Frames(1);
    // The component has already set itself up in its first frame. If this second call added its
    // handlers again, one video would pay twice and leave 200 coins.
    On<game::AppLovinRewardedAdScript>(screen).InitializeRewardedAds();
    RunSeconds(kLatency + 0.5);
    Press(screen, RewardedNetwork::AppLovin);
    RunSeconds(kVideoSeconds + 0.5);
    EXPECT_EQ(Prefs().GetInt("coins"), 150);
}

TEST_F(RewardedNetworksTest, AppLovinReloadsAfterItsVideoIsHidden) {
    auto& screen = Screen({.networks = {RewardedNetwork::AppLovin}});
    RunSeconds(kLatency + 0.5);
    EXPECT_EQ(Record(RewardedNetwork::AppLovin).loads, 1);
    Press(screen, RewardedNetwork::AppLovin);
    RunSeconds(1.0);
    // The video is cut off halfway through its 2 seconds, so the reload below follows from the
    // hiding and not from a reward.
    Skip(RewardedNetwork::AppLovin);
    RunSeconds(kLatency + 0.5);
    EXPECT_EQ(Record(RewardedNetwork::AppLovin).loads, 2);
    EXPECT_EQ(Status(RewardedNetwork::AppLovin), "") << "a skip is no failure to AppLovin";
}

TEST_F(RewardedNetworksTest, ChartboostListensOnlyWhileEnabledAndCachesAfterEachShow) {
    Prefs().SetInt("coins", 100);
    auto& screen = Screen({.networks = {RewardedNetwork::Chartboost}});
    RunSeconds(kLatency + 0.5);
    EXPECT_EQ(Record(RewardedNetwork::Chartboost).loads, 1);
    auto& chartboost = On<game::ChartboostRewadedAdScript>(screen);
    Press(screen, RewardedNetwork::Chartboost);
    EXPECT_EQ(Record(RewardedNetwork::Chartboost).loads, 2)
        << "the next video is asked for at once";
    // Disabled after the show but before the reward, so the event comes while nothing is
    // subscribed.
    chartboost.SetEnabled(false);
    RunSeconds(kVideoSeconds + 0.5);
    EXPECT_EQ(Prefs().GetInt("coins"), 100) << "a disabled screen is not paid";

    chartboost.SetEnabled(true);
    RunSeconds(kLatency + 0.5);
    Press(screen, RewardedNetwork::Chartboost);
    RunSeconds(kVideoSeconds + 0.5);
    // 100 + 50: the second video is paid, and the reward missed while disabled is not made up for.
    EXPECT_EQ(Prefs().GetInt("coins"), 150);
}

TEST_F(RewardedNetworksTest, ChartboostWritesUserFailWhenNoVideoComes) {
    // Set before the screen exists, because its first request goes out as soon as the component
    // starts.
    Set(RewardedNetwork::Chartboost, "error", "6");
    Screen({.networks = {RewardedNetwork::Chartboost}});
    RunSeconds(kLatency + 0.5);
    EXPECT_EQ(Status(RewardedNetwork::Chartboost), "User Fail");
}

// The loads are counted through one round: 1 from the start, 2 when the show uses up the first ad,
// 3 when the skipped video comes back without a reward. The skip writes "User Fail" here, where
// AppLovin's writes nothing.
TEST_F(RewardedNetworksTest, AdColonyRequestsAgainAfterEveryRewardAndFailsARefusedOne) {
    Prefs().SetInt("coins", 100);
    auto& screen = Screen({.networks = {RewardedNetwork::AdColony}});
    RunSeconds(kLatency + 0.5);
    EXPECT_EQ(Record(RewardedNetwork::AdColony).loads, 1);
    Press(screen, RewardedNetwork::AdColony);
    EXPECT_EQ(Record(RewardedNetwork::AdColony).loads, 2) << "the next one at once";
    RunSeconds(1.0);
    Skip(RewardedNetwork::AdColony);
    RunSeconds(0.2);
    EXPECT_EQ(Status(RewardedNetwork::AdColony), "User Fail");
    EXPECT_EQ(Record(RewardedNetwork::AdColony).loads, 3) << "and another after the refusal";
    EXPECT_EQ(Prefs().GetInt("coins"), 100);
}

TEST_F(RewardedNetworksTest, AdColonyKeepsWhicheverAdWasFilledLast) {
    auto& screen = Screen({.networks = {RewardedNetwork::AdColony}});
    const auto& colony = On<game::AdColonyRewardedAdScript>(screen);
    Frames(1);
    // The request is out but its 0.5 s have not passed, so there is no ad to keep yet.
    EXPECT_EQ(colony.LastAd(), nullptr);
    RunSeconds(kLatency + 0.5);
    ASSERT_NE(colony.LastAd(), nullptr);
    EXPECT_EQ(colony.LastAd()->ZoneId(), kZone);
    // Another part of the game asks for an interstitial of another zone.
    ads::AdColony::Of(World()).RequestInterstitialAd("vz_interstitial", std::nullopt);
    RunSeconds(kLatency + 0.5);
    // The component takes fills of zones other than its own, so LastAd() need not belong to
    // AdColonyRewardedZoneID.
    EXPECT_EQ(colony.LastAd()->ZoneId(), "vz_interstitial");
}

}  // namespace
}  // namespace game_test
