// The level's result for its dialogs: the stars for the health kept, the kill and coin labels
// counted from the balance the level began with, and a new level in the same scene counting
// afresh.

#include "game/level/level_result.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/core/scene_object.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level/in_gamelevle_green.h"
#include "game/level/kill_tally.h"
#include "packages/creature_ai/player_health.h"

namespace game_test {
namespace {

using game::InGamelevleGreen;
using game::KillTally;
using game::LevelResult;

TEST(LevelResultStars, FollowTheShareOfHealthKept) {
    struct Case {
        float share;
        int stars;
    };
    const Case cases[] = {
        {1.0f, 3},  {2.0f / 3.0f, 3}, {0.66f, 2}, {1.0f / 3.0f, 2}, {0.33f, 1},
        {0.01f, 1}, {0.0f, 0},        {-0.5f, 0}, {NAN, 0},         {1.5f, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelResult::StarsFor(c.share), c.stars) << "share " << c.share;
    }
}

// Two dialogs' labels, three stars and the player's car with 100 health.
class LevelResultTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InGamelevleGreen::totalEnemies = 12;
        engine->Prefs().SetInt("coins", 100);
        const int scene = World().ActiveSceneId();
        engine::SceneObject& canvas = World().CreateObject("Canvas", scene);
        result = &canvas.AddComponent<LevelResult>();
        for (int i = 0; i < 2; ++i) {
            result->killLabels.emplace_back(&Child(canvas, "Kills").AddComponent<engine::Text>());
            result->coinLabels.emplace_back(&Child(canvas, "Coins").AddComponent<engine::Text>());
        }
        for (int i = 0; i < LevelResult::kMaxStars; ++i)
            result->stars.emplace_back(&Child(canvas, "Star").AddComponent<engine::Image>());
        engine::SceneObject& car = World().CreateObject("Car", scene);
        car.SetTag("Player");
        health = &car.AddComponent<creature_ai::PlayerHealth>();
        Frames(1);
    }

    engine::SceneObject& Child(engine::SceneObject& parent, const char* name) {
        return World().CreateObject(name, World().ActiveSceneId(), &parent.transform);
    }
    // Kills and coins as every label of theirs shows them, which must agree.
    std::string Shown(const std::vector<engine::Ref<engine::Text>>& labels) {
        const std::string first = labels.front()->GetText();
        for (const auto& label : labels)
            EXPECT_EQ(label->GetText(), first);
        return first;
    }
    // The stars as drawn: '*' for a filled one, '.' for an empty one.
    std::string StarsShown() {
        std::string out;
        for (const auto& star : result->stars) {
            out += star->sprite == "ui/star" ? '*' : star->sprite == "ui/star_empty" ? '.' : '?';
        }
        return out;
    }
    void Earn(int kills, int coins) {
        KillTally::death_counter = kills;
        engine->Prefs().SetInt("coins", coins);
        Frames(1);
    }

    LevelResult* result = nullptr;
    creature_ai::PlayerHealth* health = nullptr;
};

TEST_F(LevelResultTest, LabelsCountTheKillsAndTheCoinsSinceTheLevelBegan) {
    EXPECT_EQ(Shown(result->killLabels), "KILLS 0 / 12");
    EXPECT_EQ(Shown(result->coinLabels), "+0");
    Earn(3, 180);
    EXPECT_EQ(Shown(result->killLabels), "KILLS 3 / 12");
    EXPECT_EQ(Shown(result->coinLabels), "+80");
    EXPECT_EQ(result->CoinsEarned(), 80);

    // The next level in the same scene: the counter goes back to 0 and the coins start over.
    InGamelevleGreen::totalEnemies = 13;
    Earn(0, 180);
    EXPECT_EQ(Shown(result->killLabels), "KILLS 0 / 13");
    EXPECT_EQ(Shown(result->coinLabels), "+0");
    Earn(1, 200);
    EXPECT_EQ(Shown(result->coinLabels), "+20");

    // A balance that falls below where the level began (a store edited from outside) shows no
    // negative earnings.
    Earn(1, 50);
    EXPECT_EQ(Shown(result->coinLabels), "+0");
}

// The level is cleared at the 12th kill and its dialog opens 2 s later; the car may kill two
// more in between. The dialog reads as a cleared level, and keeps every coin paid.
TEST_F(LevelResultTest, KillsAfterTheClearShowAsTheTargetButTheirCoinsCount) {
    Earn(12, 340);
    EXPECT_EQ(Shown(result->killLabels), "KILLS 12 / 12");
    EXPECT_EQ(Shown(result->coinLabels), "+240");
    Earn(14, 380);
    EXPECT_EQ(Shown(result->killLabels), "KILLS 12 / 12");
    EXPECT_EQ(Shown(result->coinLabels), "+280");
    EXPECT_EQ(result->CoinsEarned(), 280);
}

TEST_F(LevelResultTest, StarsAreDrawnFilledForTheRatingAndEmptyForTheRest) {
    struct Case {
        float health;
        const char* shown;
    };
    const Case cases[] = {{100.0f, "***"}, {50.0f, "**."}, {10.0f, "*.."}, {0.0f, "..."}};
    for (const Case& c : cases) {
        health->currentHealth = c.health;
        Frames(1);
        EXPECT_EQ(StarsShown(), c.shown) << "health " << c.health;
        const std::string_view shown = c.shown;
        EXPECT_EQ(result->Stars(), std::count(shown.begin(), shown.end(), '*'));
    }
}

TEST_F(LevelResultTest, ACarThatIsGoneLeavesTheRatingFull) {
    health->currentHealth = 0.0f;
    Frames(1);
    ASSERT_EQ(StarsShown(), "...");
    World().Destroy(health->GetObject());
    Frames(2);
    EXPECT_EQ(StarsShown(), "***");
}

}  // namespace
}  // namespace game_test
