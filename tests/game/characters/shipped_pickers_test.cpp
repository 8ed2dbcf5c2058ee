// The shipped shop and selection scenes against the levels: the shop's carousel holds the cars of
// every map's `cars` list in the same order, so the index the shop writes is the car a level
// spawns; the shop spends the coins play pays; the first car is owned from the start; prices a
// few levels can pay; and the strip's keys are never the shop's.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/scene/scene_manager.h"
#include "game/characters/character_selection_controller.h"
#include "game/characters/character_selector_2d_crossy.h"
#include "game/characters/example_shop_controller.h"
#include "game/characters/selectable_character.h"
#include "game/level/in_gamelevle_green.h"

namespace game_test {
namespace {

class ShippedPickersTest : public test::EngineTest {
protected:
    ShippedPickersTest() { assetsDir = HS_SOURCE_ASSETS; }

    template <class T>
    T& Loaded(const char* scene) {
        EXPECT_TRUE(engine->Scenes().LoadNow(scene)) << scene;
        Frames(1);
        T* component = World().FindComponent<T>();
        EXPECT_NE(component, nullptr) << scene;
        return *component;
    }
};

// A level pays 20 coins a kill and clears at 12 kills or more.
constexpr int kCoinsOfTheFirstLevel = 12 * 20;

TEST_F(ShippedPickersTest, TheShopSellsTheLevelsCarsInTheirOrderForTheCoinsPlayPays) {
    std::vector<std::string> levelCars;
    for (const char* map : {"Level Dry", "Level Snow"}) {
        std::vector<std::string> cars;
        for (const engine::ObjectTemplate& car : Loaded<game::InGamelevleGreen>(map).cars) {
            cars.push_back(car.Name());
        }
        if (levelCars.empty()) levelCars = cars;
        EXPECT_EQ(cars, levelCars) << map;
    }
    ASSERT_FALSE(levelCars.empty());

    auto& shop = Loaded<game::ExampleShopController>("CharacterSelectionTestStore 1");
    EXPECT_EQ(shop.moneyPrefsName, "coins");
    EXPECT_EQ(shop.m_MoneyLeft, 0) << "an empty store shows the 0 coins it holds";
    auto* carousel = shop.m_CharacterSelector->GetComponent<game::CharacterSelectionController>();
    ASSERT_NE(carousel, nullptr);
    ASSERT_EQ(carousel->m_Characters.size(), levelCars.size());
    ASSERT_EQ(shop.m_ShopItems.size(), levelCars.size());
    std::set<std::string> keys;
    for (std::size_t i = 0; i < levelCars.size(); ++i) {
        SCOPED_TRACE(levelCars[i]);
        // "Car Bull" is shown as the showroom's "Bull" and sold as "BULL".
        const std::string model = levelCars[i].substr(levelCars[i].find(' ') + 1);
        EXPECT_EQ(carousel->m_Characters[i]->Name(), model);
        std::string upper = model;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(shop.m_ShopItems[i].m_Name, upper);
        EXPECT_TRUE(keys.insert(shop.m_ShopItems[i].prefsName).second) << "a key of its own";
        EXPECT_LE(shop.m_ShopItems[i].costToUnlock, 4 * kCoinsOfTheFirstLevel);
    }
    EXPECT_EQ(shop.m_ShopItems[0].prefsName, "one") << "the first car is owned from the start";
    EXPECT_TRUE(shop.m_ShopItems[0].Owned());

    auto& strip = Loaded<game::CharacterSelector_2D_Crossy>("SELECTION SCENE");
    ASSERT_EQ(strip.m_Characters.size(), levelCars.size());
    for (const auto& picture : strip.m_Characters) {
        const auto* character = picture->GetComponent<game::SelectableCharacter>();
        ASSERT_NE(character, nullptr) << picture->Name();
        EXPECT_EQ(keys.count(character->UnlockKey()), 0u) << character->UnlockKey();
    }
}

}  // namespace
}  // namespace game_test
