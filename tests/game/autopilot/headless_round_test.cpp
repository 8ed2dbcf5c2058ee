// The account of a round without a display: read from the level as it stands, told in the game's
// words.

#include "game/autopilot/headless_round.h"

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/core/scene_object.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/scene_manager.h"
#include "game/level/in_gamelevle_green.h"
#include "game/level/kill_tally.h"

namespace game {
namespace {

// The cases differ in the outcome alone. Even with 13 kills of 13 a round marked Playing is told
// as still going, so Describe goes by the outcome it is given and does not work it out from the
// kills. The 41.26 s are told with one decimal, as 41.3.
TEST(HeadlessRoundTest, EachOutcomeIsToldInTheGamesWords) {
    const struct {
        RoundOutcome outcome;
        const char* told;
    } cases[] = {
        {RoundOutcome::Cleared,
         "LEVEL 2 CLEARED: 13 kills of 13 in 41.3 s of play; 260 coins in all."},
        {RoundOutcome::Lost,
         "GAME OVER on LEVEL 2: 13 kills of 13 in 41.3 s of play; 260 coins in all."},
        {RoundOutcome::Playing,
         "LEVEL 2 still going after 41.3 s of play: 13 kills of 13; 260 coins in all."},
    };
    for (const auto& c : cases) {
        RoundState round{.outcome = c.outcome,
                         .level = 2,
                         .kills = 13,
                         .target = 13,
                         .coins = 260,
                         .seconds = 41.26};
        EXPECT_EQ(Describe(round), c.told);
    }
}

class HeadlessRoundLevelTest : public test::EngineTest {
protected:
    // Done in the constructor because it runs before SetUp, so the fixture has the game's own
    // assets folder by then.
    HeadlessRoundLevelTest() { assetsDir = HS_SOURCE_ASSETS; }
    InGamelevleGreen& Level() { return *ComponentOn<InGamelevleGreen>("LevelController"); }
};

TEST_F(HeadlessRoundLevelTest, TheRoundIsClearedAtTheTargetAndLostWithTheGameOverDialog) {
    engine->Prefs().SetInt("coins", 40);
    ASSERT_TRUE(engine->Scenes().LoadNow("Level Dry"));
    Frames(1);
    RoundState round = ReadRound(World());
    EXPECT_EQ(round.outcome, RoundOutcome::Playing);
    EXPECT_EQ(round.level, 1);
    EXPECT_EQ(round.target, 12);
    EXPECT_EQ(round.kills, 0);
    EXPECT_EQ(round.coins, 40);

    // The counter is a static, so it can be set without killing anyone. Against a target of 12, 11
    // kills are still Playing and 12 are Cleared.
    KillTally::death_counter = 11;
    EXPECT_EQ(ReadRound(World()).outcome, RoundOutcome::Playing);
    KillTally::death_counter = 12;
    EXPECT_EQ(ReadRound(World()).outcome, RoundOutcome::Cleared);

    // Back under the target, so the result below comes from the dialog alone.
    KillTally::death_counter = 3;
    Level().Dialog_Over->SetActive(true);
    EXPECT_EQ(ReadRound(World()).outcome, RoundOutcome::Lost);
}

}  // namespace
}  // namespace game
