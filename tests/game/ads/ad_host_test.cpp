// The ad host of the shipped splash and its two managers: one host for the whole run, every
// handler gone with its manager, a destroyed AdMob ad left alone, and an interstitial that keeps
// the game under it from being worked.

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui_render/interface.h"
#include "game/ads/ad_call_script_banner_all.h"
#include "game/ads/ad_call_scripts_interstitial_all.h"
#include "packages/ads/ad_backend.h"
#include "packages/ads/adcolony.h"
#include "packages/ads/applovin.h"
#include "packages/ads/chartboost.h"
#include "packages/vehicle/vehicle_controller.h"

namespace game_test {
namespace {

// Each test starts in scene 0 of the source assets, so the host and its managers are the ones that
// scene brings, not objects built by the fixture.
class AdHostTest : public test::EngineTest {
protected:
    // Set in the constructor, which gtest runs before SetUp, so the base SetUp already finds the
    // directory in place.
    AdHostTest() { assetsDir = HS_SOURCE_ASSETS; }
    void SetUp() override {
        test::EngineTest::SetUp();
        ASSERT_TRUE(engine->Scenes().LoadNow(0));
    }
    game::AdCallScriptsInterstitialAll* Manager() {
        return World().FindComponent<game::AdCallScriptsInterstitialAll>();
    }
    // Counts 60 frames to the second. The cast truncates, so the added half rounds to the nearest
    // frame: 4.5 gives 270.5 and runs 270 frames.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
};

TEST_F(AdHostTest, TheFirstHostServesTheRunAndALaterOneLeaves) {
    Frames(1);
    game::AdCallScriptsInterstitialAll* first = Manager();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetObject().IsPersistent());
    Seconds(4.5);
    ASSERT_TRUE(engine->Scenes().LoadNow(0)) << "the splash once more, host and all";
    Frames(2);
    EXPECT_EQ(World().CountComponents(*engine::FindTypeInfo<game::AdCallScriptsInterstitialAll>()),
              1u);
    // A count of one would also hold if the newcomer had replaced the first host; the same pointer
    // shows which of them stayed.
    EXPECT_EQ(Manager(), first);
    EXPECT_EQ(World().CountComponents(*engine::FindTypeInfo<game::AdCallScriptBannerAll>()), 1u);
}

TEST_F(AdHostTest, EveryHandlerGoesWithItsManager) {
    Seconds(5.0);  // set-up and the first loads, AppLovin's handlers among them
    ads::AdColony& colony = ads::AdColony::Of(World());
    ads::MaxSdk& max = ads::MaxSdk::Of(World());
    ads::Chartboost& cb = ads::Chartboost::Of(World());
    // These counts of one give the zeros after the destruction their meaning, since a handler that
    // was never subscribed would read 0 as well.
    EXPECT_EQ(colony.OnRequestInterstitial.Count(), 1u);
    EXPECT_EQ(colony.OnAdViewLoaded.Count(), 1u);
    EXPECT_EQ(max.OnInterstitialHiddenEvent.Count(), 1u);
    EXPECT_EQ(max.OnBannerAdLoadedEvent.Count(), 1u);
    EXPECT_EQ(cb.didInitialize.Count(), 1u);
    // Loading again does not subscribe again.
    Manager()->LoadApLovinInterstitial();
    World().FindComponent<game::AdCallScriptBannerAll>()->LoadAppLovinBanner();
    EXPECT_EQ(max.OnInterstitialHiddenEvent.Count(), 1u);
    EXPECT_EQ(max.OnBannerAdLoadedEvent.Count(), 1u);

    // Both managers go with this object, so the banner events must drop to 0 too. No frame runs
    // before the counts are read: the handlers have to be gone when the call returns.
    World().DestroyImmediate(Manager()->GetObject());
    EXPECT_EQ(colony.OnRequestInterstitial.Count(), 0u);
    EXPECT_EQ(colony.OnExpiring.Count(), 0u);
    EXPECT_EQ(colony.OnAdViewLoaded.Count(), 0u);
    EXPECT_EQ(max.OnInterstitialHiddenEvent.Count(), 0u);
    EXPECT_EQ(max.OnInterstitialLoadFailedEvent.Count(), 0u);
    EXPECT_EQ(max.OnBannerAdLoadedEvent.Count(), 0u);
    EXPECT_EQ(cb.didInitialize.Count(), 0u);
    EXPECT_EQ(cb.willDisplayVideo.Count(), 0u);
    // The answers still on their way find nobody to tell.
    Seconds(5.0);
}

TEST_F(AdHostTest, ADestroyedAdMobInterstitialIsNoLongerAddressed) {
    std::string error;
    // Set before any time runs, so that the first load already meets it; the IsLoaded assertion
    // below confirms that there is an ad to destroy.
    ASSERT_TRUE(ads::AdBackend::Of(World()).ChangeSetting(ads::Network::AdMob, "fill", "1", error));
    Seconds(5.0);
    game::AdCallScriptsInterstitialAll& manager = *Manager();
    ASSERT_NE(manager.interstitial, nullptr);
    ASSERT_TRUE(manager.interstitial->IsLoaded());
    manager.DestroyInstersialAdmob();
    EXPECT_EQ(manager.interstitial, nullptr);
    // The pointer is null by now, so showing must cope with that. The backend's own count of
    // shows, 0 below, is the proof that nothing was played.
    manager.ShowInstersialAdmob();
    manager.SelectAddOrder =
        game::AdCallScriptsInterstitialAll::AddsEnum::Admob_Quendra_Applovin_Chartboost_AdColony;
    EXPECT_FALSE(
        ads::AdBackend::Of(World()).AnyReady(ads::Network::AdMob, ads::Format::Interstitial));
    EXPECT_EQ(ads::AdBackend::Of(World())
                  .ActivityOf(ads::Network::AdMob, ads::Format::Interstitial)
                  .shows,
              0);
}

TEST_F(AdHostTest, AFingerOnGasDoesNotDriveUnderAnInterstitial) {
    std::string error;
    ASSERT_TRUE(
        ads::AdBackend::Of(World()).ChangeSetting(ads::Network::Quendra, "fill", "1", error));
    Seconds(4.5);
    ASSERT_TRUE(engine->Scenes().LoadNow("Level Dry"));
    Seconds(1.0);
    // Holds the gas pedal for 1.5 seconds, which is 90 frames, and returns the speed read while
    // the finger is still down.
    const auto drive = [&](bool underAnAd) {
        if (underAnAd) {
            Manager()->ShowAllInterstitialAds();
            Frames(1);
            EXPECT_TRUE(ads::AdBackend::Of(World()).FullScreenShowing());
        }
        auto* car = World().FindComponent<vehicle::VehicleController>();
        engine::SceneObject* gas =
            World().FindByPath("Canvas/UiInGame/MobileControls/Pedals/Gas", true);
        EXPECT_NE(car, nullptr);
        EXPECT_NE(gas, nullptr);
        // gtest's ASSERT macros return void and cannot be used in a lambda that returns a float.
        // When 0 is returned here, an EXPECT above has already failed the test.
        if (!car || !gas) return 0.0f;
        const engine::UiLayout::Element* pedal = engine->Interface().Layout().Find(*gas);
        EXPECT_NE(pedal, nullptr);
        if (!pedal) return 0.0f;
        engine->Scripted().TouchBegin(7, pedal->screen.Center());
        Seconds(1.5);
        const float speed = car->CurrentSpeed();
        engine->Scripted().TouchEnd(7, pedal->screen.Center());
        if (underAnAd) {
            std::string notShowing;
            EXPECT_TRUE(
                ads::AdBackend::Of(World()).EndFullScreen(ads::Network::Quendra, notShowing))
                << notShowing;
        }
        Seconds(3.0);
        return speed;
    };
    // The second run repeats the same touch without the ad and must pass 10, which shows that the
    // pedal is really hit and that the low speed of the first run is due to the ad.
    EXPECT_LT(drive(/*underAnAd=*/true), 1.0f);
    EXPECT_GT(drive(/*underAnAd=*/false), 10.0f);
}

}  // namespace
}  // namespace game_test
