// The splash at build index 0 gives way to the menu at build index 1 four seconds of game time
// after its first frame.

#include "game/frontend/splash_screen_scene.h"

#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "game/frontend/shipped_menu.h"

namespace game_test {
namespace {

using SplashScreenSceneTest = ShippedMenuTest;

TEST_F(SplashScreenSceneTest, TheSplashIsBuildIndex0AndOpensIndex1AfterFourSeconds) {
    ASSERT_TRUE(engine->Scenes().LoadNow(0));
    EXPECT_EQ(Scene(), "SplashScreen");
    ASSERT_EQ(World().CountComponents(*engine::Registry::Instance().Find("SplashScreenScene")), 1);
    Frames(239);  // the first frame schedules the change: 4 s later is frame 241
    EXPECT_EQ(Scene(), "SplashScreen");
    Frames(2);
    EXPECT_EQ(Scene(), "MainMenu");
    EXPECT_EQ(engine->Scenes().ActiveScene().buildIndex, 1);
}

TEST_F(SplashScreenSceneTest, ThePauseOfGameTimeHoldsTheSplash) {
    ASSERT_TRUE(engine->Scenes().LoadNow(0));
    World().GetTime().SetTimeScale(0.0f);
    Frames(300);
    EXPECT_EQ(Scene(), "SplashScreen") << "the wait counts game time";
    World().GetTime().SetTimeScale(1.0f);
    Frames(245);
    EXPECT_EQ(Scene(), "MainMenu");
}

}  // namespace
}  // namespace game_test
