// The way from a level to the shop and back: the level's Menu button records its map, and the
// shop's start button loads that map (else the dry map) behind the loading screen, giving the
// shop back when the load fails.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "game/characters/shop_level_loader.h"
#include "game/characters/shop_return_map.h"
#include "game/support/level_scene.h"

namespace game_test {
namespace {

class ShopLevelLoaderTest : public LevelTest {
protected:
    // A start button's loader with a loading screen, in the active scene.
    game::ShopLevelLoader& MakeLoader() {
        engine::SceneObject& screen = World().CreateObject("ShopLoading", World().ActiveSceneId());
        loader = &World()
                      .CreateObject("ShopStart", World().ActiveSceneId())
                      .AddComponent<game::ShopLevelLoader>();
        loader->LoadingObject = &screen;
        return *loader;
    }
    std::string Scene() { return engine->Scenes().ActiveScene().name; }
    game::ShopLevelLoader* loader = nullptr;
};

TEST_F(ShopLevelLoaderTest, WithoutAMapTheStartButtonLeadsToTheDryMap) {
    Load("CharacterSelectionTestStore 1");
    EXPECT_EQ(MakeLoader().LevelToStart(), "Level Dry");
}

TEST_F(ShopLevelLoaderTest, TheMapWhoseMenuButtonOpenedTheShopIsTheOneStartLoads) {
    StartLevel();
    Controller().Menu();
    Frames(3);
    ASSERT_EQ(Scene(), "CharacterSelectionTestStore 1");
    EXPECT_EQ(World().GetServices().Find<game::ShopReturnMap>()->sceneName, "Level");
    MakeLoader();
    Frames(1);
    EXPECT_FALSE(Active("ShopLoading")) << "hidden until a load shows it";
    loader->StartLevel();
    EXPECT_TRUE(Active("ShopLoading"));
    Frames(3);
    EXPECT_EQ(Scene(), "Level");
}

TEST_F(ShopLevelLoaderTest, AFailedLoadGivesTheShopBack) {
    Load("CharacterSelectionTestStore 1");
    MakeLoader().defaultScene = "Nowhere";
    Frames(1);
    loader->StartLevel();
    Frames(3);
    EXPECT_TRUE(engine::Log::Contains("scene \"Nowhere\" is not in the build list"));
    EXPECT_FALSE(Active("ShopLoading"));
    EXPECT_EQ(Scene(), "CharacterSelectionTestStore 1");
}

}  // namespace
}  // namespace game_test
