// The shipped level selections: the level the player has reached on the button, which loads the
// map behind the loading screen.

#include <gtest/gtest.h>

#include "engine/prefs/pref_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/frontend/reached_level_label.h"
#include "game/frontend/shipped_menu.h"

namespace game_test {
namespace {

using LevelSelectorTest = ShippedMenuTest;

// The label is never lower than level 1: a store with no entry and a stored 0 both read "LEVEL 1",
// while 5 and 12 are shown as they stand.
TEST_F(LevelSelectorTest, TheButtonShowsTheLevelReached) {
    const struct {
        int stored;  // -1: nothing stored
        const char* shown;
    } cases[] = {{-1, "LEVEL 1"}, {0, "LEVEL 1"}, {5, "LEVEL 5"}, {12, "LEVEL 12"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Cases share one store, so the key is removed first; otherwise the nothing-stored case
        // could read a value left there.
        engine->Prefs().DeleteKey("currlevel1");
        if (c.stored >= 0) engine->Prefs().SetInt("currlevel1", c.stored);
        ASSERT_TRUE(engine->Scenes().LoadNow("LevelSelector 1"));
        Frames(1);
        EXPECT_EQ(ComponentOn<engine::Text>("Canvas/LevelButton/LevelNumber")->GetText(), c.shown);
    }
}

TEST_F(LevelSelectorTest, TheLevelButtonLoadsItsMapBehindTheLoadingScreen) {
    const struct {
        const char* selector;
        const char* map;
    } cases[] = {{"LevelSelector 1", "Level Dry"}, {"LevelSelector 2", "Level Snow"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selector);
        ASSERT_TRUE(engine->Scenes().LoadNow(c.selector));
        Frames(1);
        // Hidden before the click, so that the check after it proves the click raised the screen.
        EXPECT_FALSE(Shown("Canvas/LoadingScreen"));
        ComponentOn<engine::Button>("Canvas/LevelButton")->Click();
        // No frame runs between the click and this check: the loading screen has to go up within
        // the click itself, before the map replaces the scene.
        EXPECT_TRUE(Shown("Canvas/LoadingScreen"));
        Frames(10);
        EXPECT_EQ(Scene(), c.map);
        EXPECT_EQ(engine->Prefs().GetInt("currlevel1"), 1) << "and the level starts";
    }
}

}  // namespace
}  // namespace game_test
