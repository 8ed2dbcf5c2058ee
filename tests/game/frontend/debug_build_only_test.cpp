// Objects kept for debug builds: the menu's AD TESTS button shows only there, and in either build
// its calls lead to the banner test panel; the panels' scenes sit after every earlier build index.

#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "game/frontend/debug_build_only.h"
#include "game/frontend/shipped_menu.h"

namespace game_test {
namespace {

using game::DebugBuildOnly;

constexpr const char* kAdTests = "Background/AdTestsButton";

using DebugBuildOnlyTest = ShippedMenuTest;

TEST_F(DebugBuildOnlyTest, AnObjectStaysOnlyInADebugBuild) {
    ASSERT_TRUE(engine->Scenes().LoadNow(1));
    engine::SceneObject& object = World().CreateObject("Tool", World().ActiveSceneId());
    object.AddComponent<DebugBuildOnly>();
    EXPECT_EQ(object.ActiveSelf(), DebugBuildOnly::kDebugBuild);
}

TEST_F(DebugBuildOnlyTest, TheMenusAdTestsButtonShowsOnlyInADebugBuildAndOpensTheBannerPanel) {
    OpenMenu();
    EXPECT_EQ(Shown(kAdTests), DebugBuildOnly::kDebugBuild);
    auto* button = ComponentOn<engine::Button>(kAdTests);
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();  // its calls, whether or not the button may be pressed here
    for (int i = 0; i < 120 && Scene() != "Ad Test Banners"; ++i)
        Frames(1);
    EXPECT_EQ(Scene(), "Ad Test Banners");
}

TEST_F(DebugBuildOnlyTest, ThePanelScenesComeAfterEveryEarlierBuildIndex) {
    // Build indices are the scenes' addresses (loads by index, the ad managers' set-up scene):
    // the panels were added at the end, so none of the others moved.
    const char* const earlier[] = {
        "SplashScreen",    "MainMenu",        "Rewarded Menu",
        "Rewarded Banner", "LevelSelector 1", "LevelSelector 2",
        "Level Dry",       "Level Snow",      "CharacterSelectionTestStore 1",
        "SELECTION SCENE", "DemoStart",       "DemoBack"};
    for (int index = 0; index < static_cast<int>(std::size(earlier)); ++index) {
        ASSERT_TRUE(engine->Scenes().LoadNow(index));
        EXPECT_EQ(Scene(), earlier[index]);
    }
    for (const char* panel : {"Ad Test Banners", "Ad Test Interstitials"}) {
        ASSERT_TRUE(engine->Scenes().LoadNow(panel));
        EXPECT_GE(engine->Scenes().ActiveScene().buildIndex, static_cast<int>(std::size(earlier)));
    }
}

}  // namespace
}  // namespace game_test
