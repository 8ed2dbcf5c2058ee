// The gated call to the ad host: reachability, a missing host, a host without a manager, and the
// host looked up again before each operation.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "game/ads/ad_gate.h"
#include "game/ads/ad_host_calls.h"
#include "game/ads/check_internet_connection.h"
#include "game/support/level_scene.h"

namespace game_test {
namespace {

using game::AdCall;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kOffline = "Put your functionality here";

using AdGateTest = LevelTest;

TEST_F(AdGateTest, EveryReachableNetworkCountsAsConnected) {
    using engine::NetworkReachability;
    struct Case {
        NetworkReachability network;
        bool connected;
    };
    for (const Case c : {Case{NetworkReachability::NotReachable, false},
                         Case{NetworkReachability::ReachableViaCarrierDataNetwork, true},
                         Case{NetworkReachability::ReachableViaLocalAreaNetwork, true}}) {
        SCOPED_TRACE(engine::ToString(c.network));
        engine->GetApp().SetReachabilityOverride(c.network);
        EXPECT_EQ(game::CheckInternetConnectionScript::isInternetConnected(World()), c.connected);
    }
}

TEST_F(AdGateTest, OfflineThePauseStillHappensAndOnlyTheLineIsLogged) {
    StartLevel();
    SetNetwork(false);
    Controller().Pause_button();
    EXPECT_EQ(engine::Log::Count(kOffline), 1u);
    EXPECT_THAT(AdCalls(), IsEmpty());
    EXPECT_TRUE(Active("PauseMenu"));
    EXPECT_EQ(World().GetTime().TimeScale(), 0.0f);

    // Back online, the next call goes through; the skipped ones are not made up for.
    SetNetwork(true);
    Controller().Resume_Pause();
    EXPECT_THAT(AdCalls(), ElementsAre("HideAllBannerAds"));
    EXPECT_EQ(engine::Log::Count(kOffline), 1u);
}

TEST_F(AdGateTest, WithoutAHostEveryTransitionIsSilent) {
    StartLevel();
    SetNetwork(false);  // a missing host is tested first: not even the offline line
    Object("AdCallScriptPrefab")->SetActive(false);
    auto& level = Controller();
    level.Pause_button();
    level.Resume_Pause();
    Health().currentHealth = 0.0f;
    Frames(2);
    EXPECT_TRUE(Active("DialogOver"));
    level.Next_LevelMode();
    level.Menu();
    level.Restrat_levelMode();
    EXPECT_EQ(engine::Log::Count(kOffline), 0u);
    EXPECT_THAT(AdCalls(), IsEmpty());
}

TEST_F(AdGateTest, AManagerTheHostLacksIsSkippedSilently) {
    StartLevel();
    const engine::TypeInfo* banner = engine::Registry::Instance().Find("AdCallScriptBannerAll");
    ASSERT_NE(banner, nullptr);
    World().Destroy(*Object("AdCallScriptPrefab")->GetComponent(*banner));
    Frames(1);
    Controller().Pause_button();
    EXPECT_THAT(AdCalls(), ElementsAre("ShowAllInterstitialAds"));
    EXPECT_EQ(engine::Log::Count(kOffline), 0u);
}

TEST_F(AdGateTest, TheHostIsLookedUpAgainBeforeEachOperation) {
    StartLevel();
    // The interstitial takes the host away (as a scene change might): the banner call that
    // follows finds nothing.
    game::AdHostCalls::Of(World()).onCall = [this](const std::string&) {
        Object("AdCallScriptPrefab")->SetActive(false);
    };
    game::CallAdHost(World(), {AdCall::ShowAllInterstitialAds, AdCall::ShowAllBannerAds});
    EXPECT_THAT(AdCalls(), ElementsAre("ShowAllInterstitialAds"));
}

}  // namespace
}  // namespace game_test
