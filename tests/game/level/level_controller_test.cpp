// The level controller: level start from the store, the chosen character, game over, the cleared
// dialog, pause and resume, the next-level step and the skip key.

#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/input/key.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "game/characters/example_shop_controller.h"
#include "game/level/kill_tally.h"
#include "game/support/level_scene.h"

namespace game_test {
namespace {

using game::InGamelevleGreen;
using game::KillTally;
using game::Level1;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Calls = std::vector<std::string>;

class LevelControllerTest : public LevelTest {
protected:
    float TimeScale() { return World().GetTime().TimeScale(); }
    // One frame runs while the key is down, so that the controller's frame step sees the press.
    // The release comes after it; without the release, a later Press of the same key would count
    // as a held key and do nothing.
    void Press(engine::Key key) {
        engine->Scripted().KeyDown(key);
        Frames(1);
        engine->Scripted().KeyUp(key);
    }
    void PressN() { Press(engine::Key::N); }
};

// ----- Level start -----------------------------------------------------------------------------

TEST_F(LevelControllerTest, AFreshStoreOpensLevelOneWithTwelveEnemiesAtHalfVolumeOnce) {
    StartLevel();
    EXPECT_EQ(TextOf("UiInGame/LevelNo"), "LEVEL 1");
    EXPECT_EQ(engine->Prefs().GetInt("currlevel1"), 1);
    EXPECT_EQ(InGamelevleGreen::totalEnemies, 12);
    EXPECT_EQ(TextOf("UiInGame/Coins"), "0");
    EXPECT_FLOAT_EQ(engine->Audio().Volume(), 0.5f);
    {
        // The switch is created and saved to disk at once.
        engine::PrefStore onDisk(engine->Prefs().File());
        // The second store was opened on the same file, so it shows what has reached the disk and
        // not just what the running engine holds in memory.
        EXPECT_EQ(onDisk.GetInt("AudioToggle", -1), 1);
    }
    // The first start found no switch, played at half volume and stored 1. This start finds the 1
    // and goes to full volume, so the half volume lasts for one start.
    StartLevel();
    EXPECT_FLOAT_EQ(engine->Audio().Volume(), 1.0f);
    EXPECT_EQ(TextOf("UiInGame/LevelNo"), "LEVEL 1");
}

TEST_F(LevelControllerTest, StoredLevelTargetAndAudioSwitchAreReadAtLevelStart) {
    struct Case {
        const char* name;
        // An empty optional leaves the key out of the store, which is a different case from
        // storing 0.
        std::optional<int> currlevel1, totalenemies, audioToggle;
        const char* label;
        int storedLevel;
        int target;
        float volume;
    };
    // The rows cover the edges: a level of 0 is raised to 1 and written back, a target of 0 or
    // less falls back to 12, and 1 is the switch value that gives sound, so both 0 and 2 are
    // silent.
    const Case cases[] = {
        {"level 5 stays", 5, {}, 1, "LEVEL 5", 5, 12, 1.0f},
        {"level 0 becomes 1", 0, {}, 1, "LEVEL 1", 1, 12, 1.0f},
        {"target 0 means 12", 3, 0, 1, "LEVEL 3", 3, 12, 1.0f},
        {"negative target means 12", 3, -4, 1, "LEVEL 3", 3, 12, 1.0f},
        {"stored target 13", 2, 13, 1, "LEVEL 2", 2, 13, 1.0f},
        {"audio switch off", 1, {}, 0, "LEVEL 1", 1, 12, 0.0f},
        {"audio switch at another value", 1, {}, 2, "LEVEL 1", 1, 12, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PrefStore& prefs = engine->Prefs();
        // Keys from the previous row would otherwise survive into rows that leave them out. All
        // writes must come before StartLevel, which is when they are read.
        prefs.DeleteAll();
        if (c.currlevel1) prefs.SetInt("currlevel1", *c.currlevel1);
        if (c.totalenemies) prefs.SetInt("totalenemies", *c.totalenemies);
        if (c.audioToggle) prefs.SetInt("AudioToggle", *c.audioToggle);
        StartLevel();
        EXPECT_EQ(TextOf("UiInGame/LevelNo"), c.label);
        EXPECT_EQ(prefs.GetInt("currlevel1"), c.storedLevel);
        EXPECT_EQ(InGamelevleGreen::totalEnemies, c.target);
        EXPECT_FLOAT_EQ(engine->Audio().Volume(), c.volume);
        // The start leaves an existing switch value alone, even the odd 2. Each row must give
        // audioToggle a value, because an empty optional may not be dereferenced here.
        EXPECT_EQ(prefs.GetInt("AudioToggle", -1), *c.audioToggle);
    }
}

TEST_F(LevelControllerTest, LevelStartPlacesTheChosenCharacterAndClearsEveryDialog) {
    // The index counts from 0, so 1 picks the second car. It is static and read at level start, so
    // it has to be set before StartLevel.
    game::ExampleShopController::currentSelectedCharacterIndex = 1;
    // Whatever the last level left behind is undone.
    InGamelevleGreen::isGameStopped = true;
    KillTally::death_counter = 7;
    World().GetTime().SetTimeScale(0.0f);
    StartLevel();

    engine::SceneObject* car = Object("CarBlue");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(Object("CarRed"), nullptr);
    const engine::Vector3 at = car->transform.Position();
    EXPECT_NEAR(at.z, -5000.0f, 1e-3f);
    EXPECT_NEAR(car->transform.EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_TRUE(engine::Log::Contains("PlayerChassis"));

    EXPECT_TRUE(Active("UiInGame"));
    EXPECT_FALSE(Active("DialogOver"));
    EXPECT_FALSE(Active("DialogCleared"));
    EXPECT_FALSE(Active("Loading"));
    EXPECT_FALSE(InGamelevleGreen::isGameStopped);
    EXPECT_EQ(KillTally::death_counter, 0);
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(LevelControllerTest, ACharacterIndexOutsideTheCarsSpawnsTheFirstAndSaysWhich) {
    // With two cars the valid indexes are 0 and 1. The cases are the first index past the end, one
    // below the start and one far outside.
    for (const int index : {2, -1, 40}) {
        SCOPED_TRACE(index);
        engine::Log::ClearMemory();
        game::ExampleShopController::currentSelectedCharacterIndex = index;
        StartLevel();
        EXPECT_NE(Object("CarRed"), nullptr);
        EXPECT_EQ(Object("CarBlue"), nullptr);
        EXPECT_TRUE(engine::Log::Contains("character index " + std::to_string(index)));
    }
}

TEST_F(LevelControllerTest, WithoutAPlayerThereIsNoClearUntilOneTurnsUp) {
    // Load is used in place of StartLevel because the car list has to be emptied before the
    // controller's first frame, in which it would place a car.
    Load("Level");
    auto& controller = Controller();
    // A copy, not a reference: clearing the controller's list must not take away the template that
    // is instantiated further down.
    const std::vector<engine::ObjectTemplate> cars = controller.cars;
    controller.cars.clear();  // nothing tagged "Player" in the scene
    Frames(1);
    // The target is met here, but without a player the controller neither stops the game nor
    // starts the wait, even over ten more frames.
    KillsReach(12);
    Frames(10);
    EXPECT_FALSE(InGamelevleGreen::isGameStopped);
    EXPECT_FALSE(controller.IsInvoking("DelayGameCleare"));

    engine::Instantiate(World(), cars[0]);
    Frames(1);  // found in this frame; the cleared test follows in the same frame
    EXPECT_TRUE(InGamelevleGreen::isGameStopped);
    EXPECT_TRUE(controller.IsInvoking("DelayGameCleare"));
    EXPECT_TRUE(engine::Log::Contains("PlayerChassis"));
}

TEST_F(LevelControllerTest, TheCoinLabelFollowsTheStoreEveryFrame) {
    StartLevel();
    engine->Prefs().SetInt("coins", 340);
    Frames(1);
    EXPECT_EQ(TextOf("UiInGame/Coins"), "340");
}

// ----- Game over -------------------------------------------------------------------------------

TEST_F(LevelControllerTest, HealthBelowOneEndsTheGame) {
    struct Case {
        float health;
        bool over;
    };
    // The limit is strict: 1.0 plays on and 0.99 is over. Each case starts the level anew, because
    // a game over leaves the health low and the clock stopped.
    for (const Case c : {Case{1.0f, false}, Case{0.99f, true}, Case{0.0f, true}}) {
        SCOPED_TRACE(c.health);
        StartLevel();
        Health().currentHealth = c.health;
        Frames(1);
        EXPECT_EQ(Active("DialogOver"), c.over);
        EXPECT_EQ(TimeScale(), c.over ? 0.0f : 1.0f);
    }
}

TEST_F(LevelControllerTest, GameOverHoldsItsDialogEveryFrameAndCallsTheAdsOnce) {
    StartLevel();
    Health().currentHealth = 0.0f;
    Frames(1);
    EXPECT_TRUE(Active("DialogOver"));
    EXPECT_FALSE(Active("HideOnGameOver"));
    EXPECT_FALSE(Active("UiInGame"));
    EXPECT_TRUE(InGamelevleGreen::isGameStopped);
    EXPECT_EQ(TimeScale(), 0.0f);
    // The calls are matched in order as well as in number: first the interstitials, then the
    // banners.
    EXPECT_THAT(AdCalls(), ElementsAre("ShowAllInterstitialAds", "ShowAllBannerAds"));

    // Undo the dialog's work from outside: the next frame sets it again, without more ads.
    Object("HideOnGameOver")->SetActive(true);
    World().GetTime().SetTimeScale(1.0f);
    // Thirty frames give the dialog's upkeep many chances to run. It repairs the object and the
    // clock, while the ad list stays at its two entries.
    Frames(30);
    EXPECT_FALSE(Active("HideOnGameOver"));
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(AdCalls().size(), 2u);
}

TEST_F(LevelControllerTest, PausingDuringAGameOverCallsTheGameOverAdsAgain) {
    StartLevel();
    Health().currentHealth = 0.0f;
    Frames(1);
    // AdCalls gives access to the live record, so clearing it makes the lists below start from
    // this point.
    AdCalls().clear();
    Controller().Pause_button();
    EXPECT_THAT(AdCalls(), ElementsAre("ShowAllInterstitialAds", "ShowAllBannerAds"));
    // The pause itself made the first two calls. The next frame finds the game still over and
    // makes its own two again, and the remaining frames add none, so four is the total after five
    // frames.
    Frames(5);
    EXPECT_THAT(AdCalls(), ElementsAre("ShowAllInterstitialAds", "ShowAllBannerAds",
                                       "ShowAllInterstitialAds", "ShowAllBannerAds"));
}

TEST_F(LevelControllerTest, AGameOverDuringTheClearingWaitKeepsTheClearedDialogShut) {
    StartLevel();
    KillsReach(12);
    EXPECT_TRUE(Controller().IsInvoking("DelayGameCleare"));
    // Half of the two-second wait passes before the game over stops the clock. The wait counts
    // game time, so the five seconds run below do not use up its second half.
    RunSeconds(1.0);
    Health().currentHealth = 0.0f;
    RunSeconds(5.0);
    EXPECT_TRUE(Active("DialogOver"));
    EXPECT_FALSE(Active("DialogCleared"));
    EXPECT_TRUE(Controller().IsInvoking("DelayGameCleare"));  // the wait stands still
}

// ----- Cleared ---------------------------------------------------------------------------------

TEST_F(LevelControllerTest, ReachingOrPassingTheTargetOpensTheClearedDialogTwoSecondsLater) {
    struct Case {
        const char* name;
        int before, after;
    };
    // The jump from 11 to 14 skips the target of 12, so a test for equality would miss it; the
    // controller has to accept any tally at or above the target.
    for (const Case c : {Case{"reached", 11, 12}, Case{"passed in one frame", 11, 14}}) {
        SCOPED_TRACE(c.name);
        StartLevel();
        // The argument is the tally to arrive at, not an increase, so 11 is one short of the
        // target.
        KillsReach(c.before);
        EXPECT_FALSE(InGamelevleGreen::isGameStopped);
        KillsReach(c.after);
        EXPECT_TRUE(InGamelevleGreen::isGameStopped);
        EXPECT_FALSE(Active("UiInGame"));
        // The clock has to keep running here, because the wait for the dialog counts game time and
        // would otherwise not end. It stops once the dialog is open.
        EXPECT_EQ(TimeScale(), 1.0f);
        // The dialog must still be shut at 1.9 s and be open by 2.1 s, which brackets the
        // two-second wait without depending on the exact frame.
        RunSeconds(1.9);
        EXPECT_FALSE(Active("DialogCleared"));
        RunSeconds(0.2);
        EXPECT_TRUE(Active("DialogCleared"));
        EXPECT_TRUE(Active("ClearedExtra"));
        EXPECT_FALSE(Active("HideOnCleared"));
        EXPECT_EQ(TimeScale(), 0.0f);
    }
}

TEST_F(LevelControllerTest, TheTargetReachedWhilePausedClearsInTheFirstFrameAfterResuming) {
    StartLevel();
    Controller().Pause_button();
    KillsReach(12);
    // The tally is full, but a stopped game is not tested for clearing, so even twenty frames
    // start no wait.
    Frames(20);
    EXPECT_FALSE(Controller().IsInvoking("DelayGameCleare"));
    Controller().Resume_Pause();
    // Resuming only lets play go on. The clearing is left to the frame step, so the flag is still
    // false until the next frame has run.
    EXPECT_FALSE(InGamelevleGreen::isGameStopped);
    Frames(1);
    EXPECT_TRUE(InGamelevleGreen::isGameStopped);
    EXPECT_TRUE(Controller().IsInvoking("DelayGameCleare"));
}

// ----- Pause and resume ------------------------------------------------------------------------

TEST_F(LevelControllerTest, PauseStopsPlayAndAsksForAdsResumeHidesTheBanners) {
    StartLevel();
    Controller().Pause_button();
    EXPECT_TRUE(Active("PauseMenu"));
    EXPECT_FALSE(Active("UiInGame"));
    EXPECT_TRUE(InGamelevleGreen::isGameStopped);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_THAT(AdCalls(), ElementsAre("ShowAllInterstitialAds", "ShowAllBannerAds"));

    // Switched on by hand so that the check below proves that resuming switches it off, and does
    // not merely find it off already.
    Object("HideOnCleared")->SetActive(true);
    Controller().Resume_Pause();
    EXPECT_FALSE(Active("PauseMenu"));
    EXPECT_FALSE(Active("HideOnCleared"));
    EXPECT_TRUE(Active("UiInGame"));
    EXPECT_FALSE(InGamelevleGreen::isGameStopped);
    EXPECT_EQ(TimeScale(), 1.0f);
    // The record was not cleared after the pause, so its two calls still come first; resuming adds
    // the last one.
    EXPECT_THAT(AdCalls(),
                ElementsAre("ShowAllInterstitialAds", "ShowAllBannerAds", "HideAllBannerAds"));
}

// ----- Next level and the skip key ---------------------------------------------------------------

TEST_F(LevelControllerTest, NextLevelRaisesAndStoresTargetAndLevelAndResumesPlay) {
    StartLevel();
    KillsReach(12);
    // Just past the two-second wait, so the cleared dialog is open and the step below has
    // something to close.
    RunSeconds(2.1);
    ASSERT_TRUE(Active("DialogCleared"));
    // Drops the ad calls made up to here, so the list checked below holds those of the next-level
    // step alone.
    AdCalls().clear();

    Controller().Next_LevelMode();
    // These checks follow the call without a frame, so the step itself has to update the label,
    // the store and the static counters. Target and level each go up by one: 12 to 13 and 1 to 2.
    EXPECT_EQ(TextOf("UiInGame/LevelNo"), "LEVEL 2");
    EXPECT_EQ(engine->Prefs().GetInt("currlevel1"), 2);
    EXPECT_EQ(engine->Prefs().GetInt("totalenemies"), 13);
    EXPECT_EQ(InGamelevleGreen::totalEnemies, 13);
    EXPECT_TRUE(engine::Log::Contains("total enmeis 13"));
    EXPECT_EQ(Level1::SpawnCount, 4);
    EXPECT_EQ(Level1::totalEnimiesLenght, 2);
    EXPECT_EQ(KillTally::death_counter, 0);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(InGamelevleGreen::isGameStopped);
    EXPECT_FALSE(Active("DialogCleared"));
    EXPECT_FALSE(Active("ClearedExtra"));
    EXPECT_TRUE(Active("UiInGame"));
    EXPECT_THAT(AdCalls(), ElementsAre("ShowAllInterstitialAds", "HideAllBannerAds"));

    // The target read back at the next scene start is the stored one.
    StartLevel();
    EXPECT_EQ(InGamelevleGreen::totalEnemies, 13);
}

TEST_F(LevelControllerTest, ThreeNextLevelStepsFromAFreshStoreReachLevelFourWithTarget15) {
    StartLevel();
    // The steps run back to back, with no frame and no cleared level in between, so each must
    // build on what the last one left: the level goes 1, 2, 3, 4 and the target 12, 13, 14, 15.
    for (int i = 0; i < 3; ++i)
        Controller().Next_LevelMode();
    EXPECT_EQ(TextOf("UiInGame/LevelNo"), "LEVEL 4");
    EXPECT_EQ(InGamelevleGreen::totalEnemies, 15);
    EXPECT_EQ(engine->Prefs().GetInt("totalenemies"), 15);
}

TEST_F(LevelControllerTest, KeyNAdvancesTheCountersWithoutDialogsOrAdsEvenWhilePaused) {
    StartLevel();
    Controller().Pause_button();
    AdCalls().clear();
    // A tally part of the way to the target shows that the skip drops the kills made so far, where
    // a tally of 0 would prove nothing.
    KillTally::death_counter = 3;
    PressN();
    EXPECT_EQ(TextOf("UiInGame/LevelNo"), "LEVEL 2");
    EXPECT_EQ(InGamelevleGreen::totalEnemies, 13);
    EXPECT_EQ(engine->Prefs().GetInt("totalenemies"), 13);
    EXPECT_EQ(Level1::totalEnimiesLenght, 2);
    EXPECT_EQ(Level1::SpawnCount, 4);
    EXPECT_EQ(KillTally::death_counter, 0);
    EXPECT_EQ(TimeScale(), 1.0f);
    // Everything else stays as the pause left it.
    EXPECT_TRUE(Active("PauseMenu"));
    EXPECT_FALSE(Active("UiInGame"));
    EXPECT_TRUE(InGamelevleGreen::isGameStopped);
    EXPECT_THAT(AdCalls(), IsEmpty());
    // The key was released after its single frame, so further frames must not advance the level
    // again.
    Frames(5);
    EXPECT_EQ(TextOf("UiInGame/LevelNo"), "LEVEL 2");  // one press, one step
}

TEST_F(LevelControllerTest, TheSkipKeyAtTheTopLevelKeepsEveryCounterAtItsLimit) {
    // Level and target both start at the largest int, where raising them by one would overflow;
    // the step has to leave them there.
    engine->Prefs().SetInt("currlevel1", 2147483647);
    engine->Prefs().SetInt("totalenemies", 2147483647);
    // This stored length is the value the list counter falls back to at the end of the test.
    engine->Prefs().SetInt("LenghtEnimes", 3);
    StartLevel();
    // The lowest int is written as a subtraction because 2147483648 does not fit in an int, so
    // putting a minus before it would not give an int constant.
    Level1::totalEnimiesLenght = -2147483647 - 1;
    PressN();
    EXPECT_EQ(engine->Prefs().GetInt("currlevel1"), 2147483647);
    EXPECT_EQ(TextOf("UiInGame/LevelNo"), "LEVEL 2147483647");
    EXPECT_EQ(InGamelevleGreen::totalEnemies, 2147483647);
    EXPECT_EQ(engine->Prefs().GetInt("totalenemies"), 2147483647);
    EXPECT_EQ(Level1::totalEnimiesLenght, 3);  // below 1: back to the stored list length
}

// ----- Restart and menu ------------------------------------------------------------------------

TEST_F(LevelControllerTest, RestartReloadsTheLevelBehindTheLoadingScreen) {
    StartLevel();
    Health().currentHealth = 0.0f;
    Frames(1);
    AdCalls().clear();
    KillTally::death_counter = 5;
    // The reload destroys this controller, so a plain reference would dangle. The Ref can still be
    // asked afterwards and then reads as false.
    const engine::Ref<InGamelevleGreen> before(&Controller());

    before->Restrat_levelMode();
    // No frame has run since the call, so the dialog, the flag, the tally, the clock and the
    // banners are all dealt with inside it, before loading begins.
    EXPECT_TRUE(engine::Log::Contains("current scene name: Level"));
    EXPECT_TRUE(Active("Loading"));
    EXPECT_FALSE(Active("DialogOver"));
    EXPECT_FALSE(InGamelevleGreen::isGameStopped);
    EXPECT_EQ(KillTally::death_counter, 0);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_THAT(AdCalls(), ElementsAre("HideAllBannerAds"));

    Frames(1);  // the load begins: nothing loaded yet
    EXPECT_EQ(TextOf("Loading/Percent"), "0%");
    EXPECT_FLOAT_EQ(ComponentOn<engine::Image>("Loading/Bar")->FillAmount(), 0.0f);
    // The scene being left is still over (its player's health is 0), but it no longer acts on
    // it: no dialog again, no stopped clock, no second round of game-over ads.
    EXPECT_FALSE(Active("DialogOver"));
    EXPECT_FALSE(InGamelevleGreen::isGameStopped);
    EXPECT_EQ(TimeScale(), 1.0f);
    Frames(1);  // parked at 0.9: activation allowed, and the scene is replaced
    EXPECT_EQ(engine->Scenes().ActiveScene().name, "Level");
    EXPECT_FALSE(before);  // the old controller went with its scene
    // The old controller is gone by now, so the one found here belongs to the freshly loaded
    // scene.
    EXPECT_NE(World().FindComponent<InGamelevleGreen>(), nullptr);
    Frames(1);
    EXPECT_FALSE(Active("DialogOver"));
    EXPECT_FALSE(Active("Loading"));
    EXPECT_EQ(Level1::SpawnCount, 12);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_THAT(AdCalls(), ElementsAre("HideAllBannerAds"));  // no banner left up over play
}

TEST_F(LevelControllerTest, ALevelOnItsWayToTheShopNeitherEndsNorClears) {
    StartLevel();
    Controller().Menu();
    // Menu makes ad calls of its own. Removing them lets the empty list at the end prove that
    // neither the game over nor the loss of focus added any.
    AdCalls().clear();
    // Health at 0, a full tally and a lost focus would each act on a level in play. They are set
    // after Menu, so the level is already leaving when they arrive.
    Health().currentHealth = 0.0f;
    KillTally::death_counter = 12;
    engine->GetApp().NotifyFocus(false);  // and the player switches apps meanwhile
    // Exactly one frame: after a second one the shop would have replaced the scene, and there
    // would be no level controller left to question.
    Frames(1);                            // the load begins; the shop takes over in the next frame
    EXPECT_FALSE(Active("DialogOver"));
    EXPECT_FALSE(Active("PauseMenu"));
    EXPECT_FALSE(Controller().IsInvoking("DelayGameCleare"));
    EXPECT_FALSE(InGamelevleGreen::isGameStopped);
    EXPECT_THAT(AdCalls(), IsEmpty());
}

TEST_F(LevelControllerTest, LosingTheFocusWhilePlayingPausesWithoutAskingForAds) {
    StartLevel();
    engine->GetApp().NotifyFocus(false);
    // Checked without running a frame, so the pause happens while the app reports the loss and
    // does not wait for the next update.
    EXPECT_TRUE(Active("PauseMenu"));
    EXPECT_FALSE(Active("UiInGame"));
    EXPECT_TRUE(InGamelevleGreen::isGameStopped);
    EXPECT_EQ(TimeScale(), 0.0f);
    engine->GetApp().NotifyFocus(true);
    Frames(3);
    EXPECT_THAT(AdCalls(), IsEmpty());
    EXPECT_TRUE(Active("PauseMenu"));  // the dialog waits for the player

    Controller().Resume_Pause();
    Controller().Pause_button();  // the button keeps its ad calls
    // The list starts with the call made by resuming, which shows that the pause through the lost
    // focus left no entry. The other two come from the button.
    EXPECT_THAT(AdCalls(),
                ElementsAre("HideAllBannerAds", "ShowAllInterstitialAds", "ShowAllBannerAds"));
}

TEST_F(LevelControllerTest, BackPausesPlayResumesFromThePauseDialogAndLeavesTheOtherDialogs) {
    StartLevel();
    Press(engine::Key::Escape);
    EXPECT_TRUE(Active("PauseMenu"));
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_THAT(AdCalls(), ElementsAre("ShowAllInterstitialAds", "ShowAllBannerAds"));
    Frames(2);  // held is not pressed again
    // The same key now takes the other branch: with the pause dialog open it resumes, where the
    // first press paused.
    Press(engine::Key::Escape);
    EXPECT_FALSE(Active("PauseMenu"));
    EXPECT_FALSE(InGamelevleGreen::isGameStopped);
    EXPECT_EQ(TimeScale(), 1.0f);

    // Over the game-over dialog Back does nothing: Restart and Menu are the ways on.
    Health().currentHealth = 0.0f;
    Frames(1);
    // The game over has just made its ad calls. They are cleared so that the empty list below
    // speaks for the Back key alone.
    AdCalls().clear();
    Press(engine::Key::Escape);
    Frames(1);
    EXPECT_TRUE(Active("DialogOver"));
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_THAT(AdCalls(), IsEmpty());

    // Nor over the cleared dialog, nor in the wait before it opens.
    StartLevel();
    KillsReach(12);
    // The press falls into the two-second wait. Had it paused the game, the clock would stand
    // still and the cleared dialog could not open in the run that follows.
    Press(engine::Key::Escape);
    EXPECT_FALSE(Active("PauseMenu"));
    RunSeconds(2.1);
    ASSERT_TRUE(Active("DialogCleared"));
    Press(engine::Key::Escape);
    EXPECT_TRUE(Active("DialogCleared"));
    EXPECT_FALSE(Active("PauseMenu"));
}

TEST_F(LevelControllerTest, MenuLoadsTheShopAndLeavesTheClockAsItIs) {
    StartLevel();
    // Pausing first gives the clock and the flag values that differ from those of a running level.
    // Otherwise the last two checks could not tell leaving them alone from resetting them.
    Controller().Pause_button();
    AdCalls().clear();
    Controller().Menu();
    EXPECT_TRUE(Active("Loading"));
    EXPECT_THAT(AdCalls(), ElementsAre("ShowAllInterstitialAds", "HideAllBannerAds"));
    // The load begins in the first frame, and the shop takes over in the second.
    Frames(2);
    EXPECT_EQ(engine->Scenes().ActiveScene().name, "CharacterSelectionTestStore 1");
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(InGamelevleGreen::isGameStopped);
}

}  // namespace
}  // namespace game_test
