// The wave spawner: the opening wave's timing and spawn points, refills by the kill tally, the
// next-level wave and the template counter with its wrap.

#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/prefs/pref_store.h"
#include "game/level/kill_tally.h"
#include "game/support/level_scene.h"
#include "packages/creature_ai/creature_ai.h"

namespace game_test {
namespace {

using game::InGamelevleGreen;
using game::KillTally;
using game::Level1;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Field;
using ::testing::IsEmpty;

constexpr float kHeldBack = 1.0e6f;  // a runTime that keeps the spawner from starting routines

std::vector<int> PointsOf(const std::vector<Placement>& placed) {
    std::vector<int> points;
    for (const Placement& p : placed)
        points.push_back(p.point);
    return points;
}

using EnemyWavesTest = LevelTest;

TEST_F(EnemyWavesTest, TheOpeningWavePlacesTwelveCreaturesTwoSecondsApartFromPointTenDown) {
    Load("Level");
    const std::vector<Placement> placed = RunAndWatch(40.0);
    EXPECT_THAT(PointsOf(placed), ElementsAre(10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0));
    // A new process starts with the last template of the list.
    EXPECT_THAT(placed, Each(Field(&Placement::name, "ZombieC")));
    ASSERT_EQ(placed.size(), 12u);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        // Each routine starts 2 s after the previous one and places 3 s after it starts.
        EXPECT_NEAR(placed[i].time, 5.0 + 2.0 * static_cast<double>(i), 1.0 / 60.0 + 1e-6) << i;
    }
    EXPECT_EQ(Level1::SpawnCount, 0);
}

TEST_F(EnemyWavesTest, TheKillTallyRefillsTheWaveAtEveryMultipleOfFour) {
    struct Case {
        const char* name;
        int target;
        std::vector<int> kills;  // the tally, frame by frame
        int left;                // what the wave had left before the kills
        int expected;
    };
    const Case cases[] = {
        {"the fourth kill replaces what is left by 4", 12, {1, 2, 3, 4}, 9, 4},
        {"the tally of 0 at the start grants nothing", 12, {0, 0}, 9, 9},
        {"a multiple the tally never left grants nothing", 12, {4}, 9, 9},
        {"the twelfth kill of 13 grants exactly 1", 13, {11, 12}, 2, 1},
        {"the twelfth kill of 12 grants none", 12, {11, 12}, 2, 0},
        {"a jump from 3 to 5 skips the refill", 12, {3, 5}, 6, 6},
        {"after a skipped refill the next comes at 8", 12, {3, 5, 8}, 6, 4},
        {"kills past the target leave less than nothing", 12, {13, 16}, 2, -4},
        {"a target at the top less a tally far below 0 stops at the top",
         2147483647,
         {-2147483643, -2147483644},
         9,
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->Prefs().SetInt("totalenemies", c.target);
        Load("Level");
        Spawner().runTime = kHeldBack;
        Frames(1);
        ASSERT_EQ(InGamelevleGreen::totalEnemies, c.target);
        Level1::SpawnCount = c.left;
        for (const int k : c.kills)
            KillsReach(k);
        EXPECT_EQ(Level1::SpawnCount, c.expected);
    }
}

TEST_F(EnemyWavesTest, AnEmptyWaveHoldsTheTimerWhereItWas) {
    StartLevel();
    RunSeconds(1.0);  // half way to the first routine
    Level1::SpawnCount = 0;
    EXPECT_THAT(RunAndWatch(10.0), IsEmpty());
    Level1::SpawnCount = 1;
    const double resumed = World().GetTime().GameTime();
    // The timer goes on from 1 s: the routine starts 1 s later and places 3 s after that.
    const std::vector<Placement> placed = RunAndWatch(4.5);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(placed[0].time - resumed, 4.0, 2.0 / 60.0);
    EXPECT_EQ(placed[0].point, 0);
}

TEST_F(EnemyWavesTest, RealKillsPayAndRefillTheWaveAtTheFourthDeath) {
    Load("Level");
    RunAndWatch(11.5);  // creatures at 5, 7, 9 and 11 s; five claimed by now
    std::vector<engine::SceneObject*> creatures = Creatures();
    ASSERT_EQ(creatures.size(), 4u);
    EXPECT_EQ(Level1::SpawnCount, 7);
    auto kill = [](engine::SceneObject* c) {
        c->GetComponent<creature_ai::CreatureAI>()->Damage(1000, creature_ai::TargetType::Player,
                                                           nullptr, 200);
    };
    for (int i = 0; i < 3; ++i)
        kill(creatures[static_cast<std::size_t>(i)]);
    Frames(1);  // the tally leaves the multiple of 4 it started on
    EXPECT_EQ(Level1::SpawnCount, 7);
    kill(creatures[3]);
    EXPECT_EQ(KillTally::death_counter, 4);
    Frames(1);
    EXPECT_EQ(Level1::SpawnCount, 4);  // kills missing: 8
    EXPECT_EQ(TextOf("UiInGame/Coins"), "80");
}

TEST_F(EnemyWavesTest, AfterANextLevelStepAWaveOfFourLandsOnPointsTwoOneZeroZero) {
    Load("Level");
    Spawner().runTime = kHeldBack;
    Frames(1);
    Controller().DelayGameCleare();
    Controller().Next_LevelMode();
    Spawner().runTime = 2.0f;
    const std::vector<Placement> placed = RunAndWatch(20.0);
    EXPECT_THAT(PointsOf(placed), ElementsAre(2, 1, 0, 0));
    // The template before the previous one in the list.
    EXPECT_THAT(placed, Each(Field(&Placement::name, "ZombieB")));
}

TEST_F(EnemyWavesTest, AnArmedRefillFillsTheNextLevelsWaveAtOnce) {
    Load("Level");
    Spawner().runTime = kHeldBack;
    Frames(1);
    KillsReach(3);  // arms the refill
    Controller().Next_LevelMode();
    Level1::SpawnCount = 9;
    Frames(1);
    EXPECT_EQ(Level1::SpawnCount, 4);
}

TEST_F(EnemyWavesTest, ARunTimeOfZeroStartsOneRoutineEveryFrame) {
    Load("Level");
    Spawner().runTime = 0.0f;
    Frames(5);
    EXPECT_EQ(Level1::SpawnCount, 7);
}

TEST_F(EnemyWavesTest, TheWaveStandsStillWhileTheClockIsStopped) {
    StartLevel();
    RunSeconds(4.5);  // two routines claimed, none placed
    Controller().Pause_button();
    EXPECT_THAT(RunAndWatch(20.0), IsEmpty());
    EXPECT_EQ(Level1::SpawnCount, 10);
    Controller().Resume_Pause();
    EXPECT_THAT(PointsOf(RunAndWatch(0.6)), ElementsAre(10));
}

TEST_F(EnemyWavesTest, TheSpawnerStartsTheCounterAtTheListsEndWhenItHasRunDown) {
    struct Case {
        int before;
        int after;
    };
    for (const Case c : {Case{0, 3}, Case{1, 3}, Case{-2, 3}, Case{2, 2}, Case{3, 3}}) {
        SCOPED_TRACE(c.before);
        Level1::totalEnimiesLenght = c.before;
        StartLevel();
        EXPECT_EQ(Level1::totalEnimiesLenght, c.after);
    }
}

TEST_F(EnemyWavesTest, TheTemplateCounterWrapsToTheListsEndWhenACreatureIsPlaced) {
    struct Case {
        const char* name;
        std::optional<int> lenghtEnimes;  // the stored "LenghtEnimes"
        int wrapped;                      // the counter after the third next-level step
        const char* placed;
        int counterAfter;
    };
    const Case cases[] = {
        {"no stored length", {}, 0, "ZombieC", 3},
        {"a stored length beyond the list", 7, 7, "ZombieC", 3},
        {"a stored length within the list", 2, 2, "ZombieB", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->Prefs().DeleteAll();
        if (c.lenghtEnimes) engine->Prefs().SetInt("LenghtEnimes", *c.lenghtEnimes);
        Level1::totalEnimiesLenght = 0;
        Load("Level");
        Spawner().runTime = kHeldBack;
        Frames(1);
        ASSERT_EQ(Level1::totalEnimiesLenght, 3);
        Controller().Next_LevelMode();
        Controller().Next_LevelMode();
        EXPECT_EQ(Level1::totalEnimiesLenght, 1);
        Controller().Next_LevelMode();
        EXPECT_EQ(Level1::totalEnimiesLenght, c.wrapped);
        Spawner().runTime = 0.5f;
        const std::vector<Placement> placed = RunAndWatch(4.0);
        ASSERT_FALSE(placed.empty());
        EXPECT_EQ(placed.front().name, c.placed);
        EXPECT_EQ(Level1::totalEnimiesLenght, c.counterAfter);
    }
}

}  // namespace
}  // namespace game_test
