// The ad test panels: every button reaches its manager operation on the host (with the argument
// where there is one); without a host no button does anything or logs anything, while the
// banner panel's OpenNextSceneNormal still loads its scene. The names the panel scenes bind
// their buttons to are checked too.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ad_call_script_banner_all.h"
#include "game/ads/ad_call_scripts_interstitial_all.h"
#include "game/ads/ad_host.h"
#include "game/ads/interface_banner_ads_button_script.h"
#include "game/ads/interface_instersial_ads_button_script.h"
#include "game/support/level_fixture.h"
#include "game/support/registered_names.h"

namespace game_test {
namespace {

using game::InterfaceBannerAdsButtonScript;
using game::InterfaceInstersialAdsButtonScript;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A button method of a panel and the manager operation it must reach.
struct Forwarding {
    // Looked up by string among the panel's registered methods, so the spelling must match the
    // registration exactly, odd or not.
    const char* button;
    // The text expected in the record of ad calls, which is the manager's name for the operation
    // and often differs from the button's.
    const char* operation;
};

// The pairs cannot be derived from the names: DestroyQuendraBanner ends in HideQuendraBanner,
// while DsetroyAdmobBanner does reach a destroy operation. OpenNextSceneNormal is left out because
// it needs a scene name and reaches no manager.
constexpr Forwarding kBannerButtons[] = {
    {"LoadQuendraBanner", "LoadQuendraBanner"},    {"ShowQuendraBanner", "ShowQuendraBanner"},
    {"DestroyQuendraBanner", "HideQuendraBanner"}, {"LoadAdmobBanner", "LoadBannerAdmob"},
    {"ShowAdmobBanner", "ShowBannerAdmob"},        {"HideAdmobBanner", "HideBannerAdmob"},
    {"DsetroyAdmobBanner", "DestroyBannerAdmob"},  {"LoadAppLovinBanner", "LoadAppLovinBanner"},
    {"ShowAppLovinBanner", "ShowAppLovinBanner"},  {"HideAppLovinBanner", "HideAppLovinBanner"},
    {"LoadAddcolonyBanner", "LoadBannerAdColony"}, {"ShowAddcolonyBanner", "ShowBannerAdColony"},
    {"HideAddcolonyBanner", "HideBannerAdColony"}, {"LoadAllBanners", "LoadAllBanner"},
    {"ShowAllBanners", "ShowAllBannerAds"},        {"HideAllBanners", "HideAllBannerAds"},
};

// These rows are pressed without an argument. OpenNextSceneAsync takes a scene name, so it has
// tests of its own instead of a row here.
constexpr Forwarding kInterstitialButtons[] = {
    {"ShowQuendraAd", "ShowInstersialQuendraAd"},
    {"LoadAdmobAd", "LoadInstersialAdmob"},
    {"ShowAdmobAdd", "ShowInstersialAdmob"},
    {"LoadChartboostAdd", "LoadChartboostInterstitial"},
    {"ShowChartboostAdd", "ShowChartboostInterstitial"},
    {"LoadAppLovinAdd", "LoadApLovinInterstitial"},
    {"ShowAppLovinAdd", "ShowApLovinInterstitial"},
    {"LoadAddColonyAdd", "LoadAdColonyInterstitial"},
    {"ShowAddColonyAdd", "ShowAdColonyInterstitial"},
    {"ShowAllAdds", "ShowAllInterstitialAds"},
};

// The two panels on one object of the active scene and, unless a test removes it, the host
// with both managers.
class AdTestPanelsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Load("Target");
        const int scene = World().ActiveSceneId();
        host = &World().CreateObject("AdCallScriptPrefab", scene);
        // The real managers, which bring up no network in a scene that is not theirs.
        host->AddComponent<game::AdCallScriptsInterstitialAll>().buildIndexValue = -1;
        host->AddComponent<game::AdCallScriptBannerAll>();
        // The panels get an object of their own, so a test can destroy the host and still press
        // their buttons.
        engine::SceneObject& panels = World().CreateObject("Panels", scene);
        banners = &panels.AddComponent<InterfaceBannerAdsButtonScript>();
        interstitials = &panels.AddComponent<InterfaceInstersialAdsButtonScript>();
    }

    // Presses `button` of `panel` by name, as the scenes' buttons do.
    void Press(engine::Component& panel, const char* button, engine::MethodArg arg = {}) {
        // typeid on the reference yields the concrete panel class, not engine::Component, so one
        // helper serves both panels.
        const engine::TypeInfo* type =
            engine::Registry::Instance().Find(std::type_index(typeid(panel)));
        // A failed ASSERT leaves only Press, not the calling test, but it keeps the null pointer
        // from being used below.
        ASSERT_NE(type, nullptr);
        const engine::MethodInfo* method = type->FindMethod(button);
        ASSERT_NE(method, nullptr) << button;
        method->invoke(panel, arg);
    }

    // These pointers own nothing: the objects are created and destroyed through the World. After a
    // test destroys the host, this one must not be followed any more.
    engine::SceneObject* host = nullptr;
    InterfaceBannerAdsButtonScript* banners = nullptr;
    InterfaceInstersialAdsButtonScript* interstitials = nullptr;
};

TEST_F(AdTestPanelsTest, EveryButtonReachesItsOwnManagerOperationOnce) {
    // The table parameter is generic because the two arrays differ in length and therefore in
    // type.
    const auto check = [&](engine::Component& panel, const auto& table) {
        for (const Forwarding& f : table) {
            SCOPED_TRACE(f.button);
            // Cleared before each press, so that ElementsAre sees that press alone. A button that
            // reached two operations, or the same one twice, would fail.
            AdCalls().clear();
            Press(panel, f.button);
            EXPECT_THAT(AdCalls(), ElementsAre(f.operation));
        }
    };
    check(*banners, kBannerButtons);
    check(*interstitials, kInterstitialButtons);
}

TEST_F(AdTestPanelsTest, TheAsyncOpenPassesTheSceneNameToTheInterstitialManager) {
    Press(*interstitials, "OpenNextSceneAsync", std::string("Level"));
    // The record puts the argument in parentheses after the operation, so this checks the scene
    // name as well as the call.
    EXPECT_THAT(AdCalls(), ElementsAre("OpenNextSceneAsync(Level)"));
    Frames(2);
    EXPECT_EQ(engine->Scenes().ActiveScene().name, "Target") << "the manager carries the load";
}

TEST_F(AdTestPanelsTest, WithoutAHostNoButtonDoesAnythingOrLogsAnything) {
    SetNetwork(false);  // the panels test no network: nothing offline is logged either
    World().Destroy(*host);
    // Lets the destruction take effect before the buttons are pressed.
    Frames(1);
    // Drops what was logged while the scene was set up and the host removed, so that only lines
    // caused by the presses can count.
    engine::Log::ClearMemory();
    for (const Forwarding& f : kBannerButtons)
        Press(*banners, f.button);
    for (const Forwarding& f : kInterstitialButtons)
        Press(*interstitials, f.button);
    // Pressed outside the loops because it needs a scene name; the final check that Target is
    // still active guards against it loading a scene by itself.
    Press(*interstitials, "OpenNextSceneAsync", std::string("Level"));
    Frames(2);
    EXPECT_THAT(AdCalls(), IsEmpty());
    EXPECT_EQ(engine::Log::Count(""), 0u);
    EXPECT_EQ(engine->Scenes().ActiveScene().name, "Target");
}

TEST_F(AdTestPanelsTest, OpenNextSceneNormalLoadsAtOnceWithOrWithoutAHost) {
    for (const bool withHost : {true, false}) {
        SCOPED_TRACE(withHost ? "with the host" : "without a host");
        // The pass before ends in Loaders, so without a return to Target the scene check below
        // would hold even if the button did nothing.
        Load("Target");
        if (withHost) {
            host = &World().CreateObject("AdCallScriptPrefab", World().ActiveSceneId());
            host->AddComponent<game::AdCallScriptBannerAll>();
        }
        auto& panel = World()
                          .CreateObject("Panel", World().ActiveSceneId())
                          .AddComponent<InterfaceBannerAdsButtonScript>();
        AdCalls().clear();
        Press(panel, "OpenNextSceneNormal", std::string("Loaders"));
        Frames(1);
        EXPECT_EQ(engine->Scenes().ActiveScene().name, "Loaders");
        // The scene has changed and yet no operation is on record: the panel loads it without
        // going through a manager.
        EXPECT_THAT(AdCalls(), IsEmpty());
    }
}

TEST_F(AdTestPanelsTest, AManagerTheHostLacksLeavesItsPanelInertAndTheOtherWorking) {
    // Only the component goes; the host object stays and can still be found, which sets this case
    // apart from a missing host.
    World().Destroy(*host->GetComponent<game::AdCallScriptBannerAll>());
    Frames(1);
    Press(*banners, "ShowAllBanners");
    Press(*interstitials, "ShowAllAdds");
    EXPECT_THAT(AdCalls(), ElementsAre("ShowAllInterstitialAds"));
}

TEST_F(AdTestPanelsTest, AHostCallIsMadeOnlyWithTheArgumentTheOperationTakes) {
    using game::CallAdManager;
    using game::kInterstitialManagerType;
    // Four refusals follow: a missing argument, an argument to an operation that takes none, an
    // unknown operation and an unknown manager. Each must return false, and together they must
    // leave the record empty.
    EXPECT_FALSE(CallAdManager(World(), kInterstitialManagerType, "OpenNextSceneAsync"));
    EXPECT_FALSE(CallAdManager(World(), kInterstitialManagerType, "ShowAllInterstitialAds",
                               std::int32_t{1}));
    EXPECT_FALSE(CallAdManager(World(), kInterstitialManagerType, "NoSuchOperation"));
    EXPECT_FALSE(CallAdManager(World(), "NoSuchManager", "ShowAllInterstitialAds"));
    EXPECT_THAT(AdCalls(), IsEmpty());
    // The operation refused above without an argument succeeds with a string, so the refusal was
    // about the argument and not the name.
    EXPECT_TRUE(CallAdManager(World(), kInterstitialManagerType, "OpenNextSceneAsync",
                              std::string("Loaders")));
    EXPECT_THAT(AdCalls(), ElementsAre("OpenNextSceneAsync(Loaders)"));
}

// Uses plain TEST because it checks registered names and argument kinds only, with no scene or
// panel object needed.
TEST(AdTestPanelNamesTest, TheScenesButtonTargetsAreCallableByTheirNames) {
    for (const Forwarding& f : kBannerButtons)
        ExpectButtonTargets({{"InterfaceBannerAdsButtonScript", f.button, engine::ArgKind::None}});
    for (const Forwarding& f : kInterstitialButtons) {
        ExpectButtonTargets(
            {{"InterfaceInstersialAdsButtonScript", f.button, engine::ArgKind::None}});
    }
    // The two methods missing from the tables, both bound with a string argument.
    ExpectButtonTargets({
        {"InterfaceBannerAdsButtonScript", "OpenNextSceneNormal", engine::ArgKind::String},
        {"InterfaceInstersialAdsButtonScript", "OpenNextSceneAsync", engine::ArgKind::String},
    });
}

}  // namespace
}  // namespace game_test
