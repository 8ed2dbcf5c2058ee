// Loading screens: the percent and bar rules of the three load routines, and the screens that use
// them (by build index with and without ads, and the play-now screen).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/scrollbar.h"
#include "game/level/async_operation_progress_example.h"
#include "game/level/level_loader.h"
#include "game/level/level_loader1.h"
#include "game/level/load_progress.h"
#include "game/support/level_fixture.h"

namespace game_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ----- The rules ---------------------------------------------------------------------------------

TEST(LoadProgressTest, PercentsRoundHalfWayValuesToTheEvenNeighbour) {
    struct Case {
        float hundredfold;
        int percent;
    };
    for (const Case c : {Case{12.5f, 12}, Case{13.5f, 14}, Case{2.5f, 2}, Case{0.5f, 0},
                         Case{99.5f, 100}, Case{45.4f, 45}, Case{45.6f, 46}, Case{100.0f, 100}}) {
        SCOPED_TRACE(c.hundredfold);
        EXPECT_EQ(game::RoundPercent(c.hundredfold), c.percent);
    }
}

struct DisplayCase {
    float progress;
    float fill;
    int percent;
    bool allow;
};

void ExpectDisplay(const game::LoadDisplay& d, const DisplayCase& c) {
    EXPECT_FLOAT_EQ(d.fill, c.fill);
    EXPECT_EQ(d.percent, c.percent);
    EXPECT_EQ(d.allowActivation, c.allow);
}

TEST(LoadProgressTest, ByNameShowsTheFractionOfNineTenthsAndActivatesOnlyAtExactlyNineTenths) {
    const DisplayCase cases[] = {
        {0.0f, 0.0f, 0, false},
        {0.45f, 0.5f, 50, false},
        {0.1125f, 0.125f, 12, false},  // a fraction whose hundredfold is exactly 12.5
        {0.8999f, 0.8999f / 0.9f, 100, false},
        {0.9f, 1.0f, 100, true},
        {0.95f, 1.0f, 100, false},  // never equal to 0.9: never activated
        {1.0f, 1.0f, 100, false},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.progress);
        ExpectDisplay(game::ByNameLoadDisplay(c.progress), c);
    }
}

TEST(LoadProgressTest, ByIndexShowsTheRawProgressOnTheBarAndActivatesFromNineTenths) {
    const DisplayCase cases[] = {
        {0.0f, 0.0f, 0, false},         {0.45f, 0.45f, 50, false}, {0.1125f, 0.1125f, 12, false},
        {0.8999f, 0.8999f, 100, false}, {0.9f, 0.9f, 100, true},   {0.95f, 0.95f, 106, true},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.progress);
        ExpectDisplay(game::ByIndexLoadDisplay(c.progress), c);
    }
}

TEST(LoadProgressTest, PlayNowTextShowsTheHundredfoldInGeneralFormat) {
    struct Case {
        float progress;
        const char* text;
    };
    for (const Case c :
         {Case{0.0f, "Loading progress: 0%"}, Case{0.45f, "Loading progress: 45%"},
          Case{0.1f, "Loading progress: 10%"}, Case{0.123456789f, "Loading progress: 12.34568%"},
          Case{0.005f, "Loading progress: 0.5%"}}) {
        SCOPED_TRACE(c.progress);
        game::LabelBuffer buffer{};
        EXPECT_EQ(game::FormatPlayNowProgress(buffer, c.progress), c.text);
    }
    EXPECT_FALSE(game::PlayNowReady(0.8999f));
    EXPECT_TRUE(game::PlayNowReady(0.9f));
    EXPECT_TRUE(game::PlayNowReady(0.95f));
}

// ----- The screens -------------------------------------------------------------------------------

class LoadingScreenTest : public GameTest {
protected:
    // Keeps the loading screen `prefix`Screen/Bar/Text and the object at `loader` across the
    // load, so that what they show at the end can be read.
    void KeepAcrossLoads(const std::string& loader, const std::string& prefix) {
        for (const std::string& name :
             {loader, prefix + "Screen", prefix + "Bar", prefix + "Text"}) {
            World().DontDestroyOnLoad(*Object(name));
        }
    }
    std::string Scene() { return engine->Scenes().ActiveScene().name; }
    float Fill(const std::string& path) { return ComponentOn<engine::Image>(path)->FillAmount(); }
    static constexpr int kTargetIndex = 4;  // "Target"
};

TEST_F(LoadingScreenTest, LevelLoaderShowsTheRawProgressAndLetsTheSceneInAtNineTenths) {
    Load("Loaders");
    Frames(1);
    EXPECT_FALSE(Active("aScreen"));  // hidden before the first frame
    KeepAcrossLoads("Loader", "a");
    ComponentOn<game::LevelLoader>("Loader")->laod_scen(kTargetIndex);
    EXPECT_TRUE(Active("aScreen"));
    EXPECT_TRUE(Active("aBar"));
    EXPECT_EQ(TextOf("aText"), "0%");  // no frame wait before the load begins
    Frames(1);                         // the load parks at 0.9 at the end of this frame
    EXPECT_EQ(Scene(), "Loaders");
    Frames(1);
    EXPECT_EQ(Scene(), "Target");
    EXPECT_FLOAT_EQ(Fill("aBar"), 0.9f);
    EXPECT_EQ(TextOf("aText"), "100%");
    // Leaving a scene other than "SELECTION SCENE" makes no ad call.
    EXPECT_THAT(AdCalls(), IsEmpty());
}

TEST_F(LoadingScreenTest, LevelLoaderLeavingTheSelectionSceneShowsAnInterstitial) {
    Load("SELECTION SCENE");
    Frames(1);
    ComponentOn<game::LevelLoader>("Loader")->laod_scen(kTargetIndex);
    EXPECT_THAT(AdCalls(), ElementsAre("ShowAllInterstitialAds", "HideAllBannerAds"));
    Frames(2);
    EXPECT_EQ(Scene(), "Target");
    EXPECT_EQ(AdCalls().size(), 2u);
}

TEST_F(LoadingScreenTest, LevelLoader1LoadsByIndexFromBothButtonsWithoutAds) {
    for (const char* button : {"laod_scen", "laod_scenMenu"}) {
        SCOPED_TRACE(button);
        Load("Loaders");
        Frames(1);
        auto* loader = ComponentOn<game::LevelLoader1>("Loader1");
        const engine::MethodInfo* method = loader->Type()->FindMethod(button);
        ASSERT_NE(method, nullptr);
        method->invoke(*loader, kTargetIndex);
        EXPECT_TRUE(Active("bScreen"));
        EXPECT_TRUE(Active("bBar"));
        Frames(2);
        EXPECT_EQ(Scene(), "Target");
        EXPECT_THAT(AdCalls(), IsEmpty());
    }
}

// A load that cannot happen (an index past the build list) gives the game back: both by-index
// screens hide again with their bars, the time scale is as it was, and the reason is logged.
TEST_F(LoadingScreenTest, AFailedLoadHidesTheScreenAndGivesTheGameBack) {
    for (const char* loader : {"Loader", "Loader1"}) {
        SCOPED_TRACE(loader);
        Load("Loaders");
        Frames(1);
        World().GetTime().SetTimeScale(0.0f);  // a paused game's menu
        const std::string prefix = std::string(loader) == "Loader" ? "a" : "b";
        const bool barBefore = Active(prefix + "Bar");
        engine::Component* component =
            prefix == "a" ? static_cast<engine::Component*>(ComponentOn<game::LevelLoader>(loader))
                          : ComponentOn<game::LevelLoader1>(loader);
        ASSERT_NE(component, nullptr);
        component->Type()->FindMethod("laod_scen")->invoke(*component, 42);
        // The by-index screens begin the load at once, and this one fails at once.
        EXPECT_FALSE(Active(prefix + "Screen"));
        Frames(2);
        EXPECT_FALSE(Active(prefix + "Screen"));
        EXPECT_EQ(Active(prefix + "Bar"), barBefore);
        EXPECT_EQ(World().GetTime().TimeScale(), 0.0f);
        EXPECT_EQ(Scene(), "Loaders");
        EXPECT_TRUE(engine::Log::Contains(
            "the loading screen gives the game back: there is no scene at build index 42"));
    }
}

TEST_F(LoadingScreenTest, PlayNowHoldsTheOldSceneUntilThePlayerPresses) {
    Load("Loaders");
    Frames(1);
    World().DontDestroyOnLoad(*Object("AdCallScriptPrefab"));  // as the interstitial manager does
    auto* screen = ComponentOn<game::AsyncOperationProgressExample>("PlayNow");
    screen->LoadButton("Target");
    Frames(1);  // the load begins
    EXPECT_TRUE(engine::Log::Contains("Pro :0"));
    EXPECT_EQ(TextOf("PlayText"), "Loading progress: 0%");
    EXPECT_FLOAT_EQ(ComponentOn<engine::Scrollbar>("Scroll")->Size(), 0.1f);
    EXPECT_FALSE(Active("PlayButton"));

    Frames(120);
    EXPECT_EQ(Scene(), "Loaders");
    EXPECT_EQ(TextOf("PlayText"), "Click Play Now Button To Continue");
    EXPECT_TRUE(Active("PlayButton"));
    EXPECT_FLOAT_EQ(ComponentOn<engine::Scrollbar>("Scroll")->Size(), 1.0f);
    EXPECT_TRUE(Active("AdCallScriptPrefab/LoadingBarPanel"));

    screen->PlayNow();
    Frames(1);
    EXPECT_EQ(Scene(), "Target");
    EXPECT_FALSE(Active("AdCallScriptPrefab/LoadingBarPanel"));
    EXPECT_THAT(AdCalls(), IsEmpty());
}

TEST_F(LoadingScreenTest, APressBeforeNineTenthsLetsTheSceneInAtTheFirstFrameThere) {
    Load("Loaders");
    Frames(1);
    auto* screen = ComponentOn<game::AsyncOperationProgressExample>("PlayNow");
    screen->PlayNow();
    screen->LoadButton("Target");
    Frames(1);
    EXPECT_EQ(Scene(), "Loaders");
    Frames(1);
    EXPECT_EQ(Scene(), "Target");
}

TEST_F(LoadingScreenTest, PlayNowHidesNoPanelWithoutAnAdHostAndStillLoads) {
    Load("Loaders");
    Frames(1);
    Object("AdCallScriptPrefab")->SetActive(false);
    auto* screen = ComponentOn<game::AsyncOperationProgressExample>("PlayNow");
    screen->PlayNow();
    screen->LoadButton("Target");
    Frames(2);
    EXPECT_EQ(Scene(), "Target");
}

}  // namespace
}  // namespace game_test
