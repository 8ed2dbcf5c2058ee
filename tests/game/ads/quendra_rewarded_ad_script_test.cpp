// The rewarded screen's configuration holder: the first visit's seed, the credit step every
// network shares, and Quendra's own video with its finished, skipped and failed results.

#include <climits>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/rewarded_fixture.h"
#include "packages/ads/quendra.h"

namespace game_test {
namespace {

using Kind = engine::PrefStore::Kind;

using QuendraRewardedTest = RewardedTest;

TEST_F(QuendraRewardedTest, AFirstVisitSeedsTheBalanceWith100OfTheScreensKindAndSavesIt) {
    struct Case {
        bool intMode;
        Kind kind;
        const char* shown;
    };
    for (const Case c : {Case{true, Kind::Int, "100"}, Case{false, Kind::Float, "100"}}) {
        SCOPED_TRACE(c.intMode ? "int mode" : "float mode");
        // Removes the balance the pass before left behind, which would prevent a new seed. Saving
        // the removal means that the later check for unsaved changes speaks of the seed alone.
        Prefs().DeleteAll();
        Prefs().Save();
        auto& screen = Screen({.intMode = c.intMode, .networks = {RewardedNetwork::Quendra}});
        Frames(1);
        EXPECT_EQ(Prefs().KindOf("coins"), c.kind);
        // Reading the key as the other kind gives 0, so in int mode the pair reads 100 and 0.0,
        // and in float mode 0 and 100.0.
        EXPECT_EQ(Prefs().GetInt("coins"), c.intMode ? 100 : 0);
        EXPECT_FLOAT_EQ(Prefs().GetFloat("coins"), c.intMode ? 0.0f : 100.0f);
        EXPECT_FALSE(Prefs().HasUnsavedChanges()) << "the seed is saved at once";
        EXPECT_EQ(TextOf("CoinBalance"), c.shown);
        // The first screen must be gone before the second pass, which looks up its label by the
        // same name.
        World().Destroy(screen.GetObject());
        Frames(1);
    }
}

TEST_F(QuendraRewardedTest, AStoredBalanceIsNotSeededAgain) {
    // Stored before the screen exists, because the seed is written when the screen starts and only
    // if the key is absent.
    Prefs().SetInt("coins", 7);
    Screen();
    Frames(1);
    EXPECT_EQ(Prefs().GetInt("coins"), 7);
    EXPECT_EQ(TextOf("CoinBalance"), "7");
}

TEST_F(QuendraRewardedTest, AScreenWithoutABalanceKeySeedsNothingAndSaysSo) {
    auto& screen = Screen({.networks = {RewardedNetwork::Quendra}});
    // Cleared before the first frame runs, so that the screen's start already finds no key.
    screen.DB_Key.clear();
    Frames(1);
    EXPECT_FALSE(Prefs().HasKey(""));
    EXPECT_EQ(engine::Log::Count("QuendraRewardedAdScript.DB_Key is empty"), 1u);
    // The credit step is called directly to show that it, like the seed, writes nothing without a
    // key.
    screen.CreditReward();
    EXPECT_FALSE(Prefs().HasKey(""));
}

TEST_F(QuendraRewardedTest, TheStartPutsTheScreensOneButtonModeInForce) {
    Screen({.oneButton = true, .networks = {RewardedNetwork::Quendra}});
    Frames(1);
    EXPECT_TRUE(game::QuendraRewardedAdScript::isRewardedAdsOneButtonClickStatic);
    // The flag is static, one value shared by all screens. The first screen still exists here, so
    // this start has to overwrite what that one set.
    Screen({.oneButton = false, .networks = {RewardedNetwork::Quendra}});
    Frames(1);
    EXPECT_FALSE(game::QuendraRewardedAdScript::isRewardedAdsOneButtonClickStatic)
        << "the last screen created wins";
}

TEST_F(QuendraRewardedTest, QuendraStartsWithTheGameIdInTheHostsTestMode) {
    // Set before the screen starts Quendra. False is the telling value: without a host the mode is
    // true, so a false reading must come from the host.
    host->GetComponent<game::TestModesAllNetworks>()->isTestAdds = false;
    Screen({.networks = {RewardedNetwork::Quendra}});
    Frames(1);
    const ads::Quendra& quendra = ads::Quendra::Of(World());
    EXPECT_TRUE(quendra.IsInitialized());
    EXPECT_FALSE(quendra.TestMode());
}

TEST_F(QuendraRewardedTest, WithoutAHostTheAdsRunInTestModeAndSaySo) {
    // An inactive host counts as missing, so it need not be destroyed.
    host->SetActive(false);
    Screen({.networks = {RewardedNetwork::Quendra}});
    Frames(1);
    EXPECT_TRUE(ads::Quendra::Of(World()).TestMode());
    EXPECT_EQ(engine::Log::Count("no \"AdCallScriptPrefab\" with a TestModesAllNetworks"), 1u);
}

// The credit step, reached through a finished Quendra video.
struct CreditCase {
    const char* name;
    // Chooses the kind of the starting balance and of the reward.
    bool intMode;
    std::function<void(engine::PrefStore&)> before;  // the store when the reward arrives
    // Runs after the video has ended and the reward has been handled.
    std::function<void(engine::PrefStore&)> check;
    const char* shown;  // the balance label afterwards
};

// gtest finds this overload by argument-dependent lookup and prints the name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const CreditCase& c, std::ostream* out) {
    *out << c.name;
}

class QuendraCreditTest : public RewardedTest, public ::testing::WithParamInterface<CreditCase> {};

TEST_P(QuendraCreditTest, AFinishedVideoWritesTheStatusAndCreditsTheBalance) {
    const CreditCase& c = GetParam();
    Prefs().SetInt("coins", 100);
    if (!c.intMode) {
        // The key is removed first so that the balance is stored anew as a float. Setting it
        // before the screen is created also keeps the seed out of the way.
        Prefs().DeleteKey("coins");
        Prefs().SetFloat("coins", 100.0f);
    }
    auto& screen = Screen({.intMode = c.intMode, .networks = {RewardedNetwork::Quendra}});
    RunSeconds(kLatency + 0.5);
    ASSERT_TRUE(ads::Quendra::Of(World()).IsReady(kPlacement));
    // Changes the store only now, after the screen has started and shown 100, so that the credit
    // step meets a balance it did not see at its start. The save that follows leaves any unsaved
    // change below to the credit itself.
    c.before(Prefs());
    Prefs().Save();
    screen.ShowRewardedAdQuendra();
    RunSeconds(0.1);
    ASSERT_TRUE(Playing(RewardedNetwork::Quendra));
    EXPECT_EQ(Status(RewardedNetwork::Quendra), "") << "nothing before the end";
    RunSeconds(kVideoSeconds + 0.5);
    EXPECT_FALSE(Playing(RewardedNetwork::Quendra));
    EXPECT_EQ(Status(RewardedNetwork::Quendra), "User Rewarded");
    c.check(Prefs());
    EXPECT_FALSE(Prefs().HasUnsavedChanges());
    EXPECT_EQ(TextOf("CoinBalance"), c.shown);
}

// An int reward is 50 and a float reward 2.5, so 100 becomes 150 or 102.5. From INT_MAX - 10 a
// reward of 50 would pass the limit by 40, so the sum stops at 2147483647. In the two cases that
// pay nothing the label keeps the 100 it showed at the start.
INSTANTIATE_TEST_SUITE_P(
    Balances, QuendraCreditTest,
    ::testing::Values(
        CreditCase{"Int100Gets50", true, [](engine::PrefStore&) {},
                   [](engine::PrefStore& p) { EXPECT_EQ(p.GetInt("coins"), 150); }, "150"},
        CreditCase{"FloatGets2_5", false, [](engine::PrefStore&) {},
                   [](engine::PrefStore& p) { EXPECT_FLOAT_EQ(p.GetFloat("coins"), 102.5f); },
                   "102.5"},
        CreditCase{"IntStopsAtItsLimit", true,
                   [](engine::PrefStore& p) { p.SetInt("coins", INT_MAX - 10); },
                   [](engine::PrefStore& p) { EXPECT_EQ(p.GetInt("coins"), INT_MAX); },
                   "2147483647"},
        CreditCase{"DeletedKeyPaysNothing", true,
                   [](engine::PrefStore& p) { p.DeleteKey("coins"); },
                   [](engine::PrefStore& p) { EXPECT_FALSE(p.HasKey("coins")); }, "100"},
        CreditCase{"AFloatBalanceIsNotOverwrittenByAnIntReward", true,
                   [](engine::PrefStore& p) {
                       // The int is replaced by a float under the same key, so the kind in the
                       // store no longer fits the int-mode screen.
                       p.DeleteKey("coins");
                       p.SetFloat("coins", 12.5f);
                   },
                   [](engine::PrefStore& p) {
                       // The kind is checked as well as the value, since an int write would change
                       // both.
                       EXPECT_EQ(p.KindOf("coins"), Kind::Float);
                       EXPECT_FLOAT_EQ(p.GetFloat("coins"), 12.5f);
                   },
                   "100"}));

TEST_F(QuendraRewardedTest, ASkippedVideoWritesUserSkipAndPaysNothing) {
    Prefs().SetInt("coins", 100);
    auto& screen = Screen({.networks = {RewardedNetwork::Quendra}});
    RunSeconds(kLatency + 0.5);
    screen.ShowRewardedAdQuendra();
    // Half the length, so the skip falls while the video is still playing and before any reward is
    // due.
    RunSeconds(kVideoSeconds / 2);
    Skip(RewardedNetwork::Quendra);
    RunSeconds(0.5);
    EXPECT_EQ(Status(RewardedNetwork::Quendra), "User Skip");
    EXPECT_EQ(Prefs().GetInt("coins"), 100);
}

TEST_F(QuendraRewardedTest, AVideoThatCannotShowWritesUserFailedAndWarns) {
    Prefs().SetInt("coins", 100);
    auto& screen = Screen({.networks = {RewardedNetwork::Quendra, RewardedNetwork::AdMob}});
    RunSeconds(kLatency + 0.5);
    // An AdMob video holds the screen, so Quendra's cannot show.
    On<game::AdmobRewardedAdScriptLegacy>(screen).ShowRewardedAdAdmob();
    // Without this the test could pass for the wrong reason: the failure has to come from the
    // screen being occupied.
    ASSERT_TRUE(Playing(RewardedNetwork::AdMob));
    screen.ShowRewardedAdQuendra();
    RunSeconds(0.2);
    EXPECT_EQ(Status(RewardedNetwork::Quendra), "User Failed");
    EXPECT_EQ(engine::Log::Count("The ad did not finish due to an error."), 1u);
    EXPECT_EQ(Prefs().GetInt("coins"), 100);
}

TEST_F(QuendraRewardedTest, AQuendraInterstitialWatchedToItsEndPaysNothing) {
    Prefs().SetInt("coins", 100);
    Screen({.networks = {RewardedNetwork::Quendra}});
    RunSeconds(kLatency + 0.5);
    ads::Quendra& quendra = ads::Quendra::Of(World());
    ASSERT_TRUE(quendra.IsReady("video"));
    // Shown on Quendra directly and not through the screen's own method, so the screen hears of an
    // end it did not ask for.
    quendra.Show("video");
    RunSeconds(10.0);  // an interstitial's whole length
    // Proves that the interstitial did play, so the empty status and the unchanged balance are not
    // just the result of nothing having run.
    EXPECT_EQ(Backend().ActivityOf(ads::Network::Quendra, ads::Format::Interstitial).shows, 1);
    EXPECT_EQ(Status(RewardedNetwork::Quendra), "");
    EXPECT_EQ(Prefs().GetInt("coins"), 100);
}

TEST_F(QuendraRewardedTest, WithoutAReadyVideoAndOutsideOneButtonModeNothingHappens) {
    // Both settings precede the screen, so neither network has a video when the button is pressed
    // and a hand-over to AdMob would show in the log.
    Set(RewardedNetwork::Quendra, "fill", "0");
    Set(RewardedNetwork::AdMob, "fill", "0");
    auto& screen = Screen();
    RunSeconds(kLatency + 0.5);
    screen.ShowRewardedAdQuendra();
    RunSeconds(0.5);
    EXPECT_EQ(engine::Log::Count("Rewarded ad is not ready yet"), 0u) << "no hand-over to AdMob";
    for (const RewardedNetwork network : kAllNetworks)
        EXPECT_EQ(Record(network).shows, 0);
}

TEST_F(QuendraRewardedTest, TheBackButtonLoadsTheSceneItNames) {
    auto& screen = Screen({.networks = {RewardedNetwork::Quendra}});
    Frames(1);
    // The argument is a build index, which the check below compares with that of the active scene
    // one frame later.
    screen.OpenMenuScene(4);
    Frames(1);
    EXPECT_EQ(engine->Scenes().ActiveScene().buildIndex, 4);
}

}  // namespace
}  // namespace game_test
