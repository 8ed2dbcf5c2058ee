// The main menu's controller on the shipped menu: its panels, the switches and what they store,
// the click, the quit dialog and the map choice.

#include "game/frontend/control_background.h"

#include <gtest/gtest.h>

#include "engine/app/app.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/toggle.h"
#include "game/frontend/shipped_menu.h"
#include "packages/ui_anim/ui_animation.h"

namespace game_test {
namespace {

constexpr const char* kMain = "MenuCanvas/MainPanel";
constexpr const char* kSettings = "MenuCanvas/SettingsPanel";
constexpr const char* kQuit = "MenuCanvas/QuitDialog";
constexpr const char* kMaps = "MenuCanvas/MapChoice";

// The menu plays from two sources: the music from its own object, and the clicks from the one on
// the main camera. The tests listen to each separately to tell which of them a switch affects.
class ControlBackgroundTest : public ShippedMenuTest {
protected:
    engine::AudioSource& Music() { return *ComponentOn<engine::AudioSource>("Music"); }
    engine::AudioSource& Clicks() { return *ComponentOn<engine::AudioSource>("Main Camera"); }
    engine::Toggle& Switch(const char* name) {
        return *ComponentOn<engine::Toggle>(std::string(kSettings) + "/" + name);
    }
    // Lets the current click end, so that the next Play_clip is seen.
    void Quiet() {
        // A click still sounding from before would make the next check of IsPlaying pass without a
        // new one.
        Clicks().Stop();
        ASSERT_FALSE(Clicks().IsPlaying());
    }
};

TEST_F(ControlBackgroundTest, TheMenuOpensOnTheMainPanelsWithTheMusicOnAndTheStoredSwitchesLogged) {
    engine->Prefs().SetInt("Sound", 1);
    OpenMenu();
    EXPECT_TRUE(Shown(kMain));
    EXPECT_FALSE(Shown(kSettings));
    EXPECT_FALSE(Shown(kQuit));
    EXPECT_FALSE(Shown(kMaps));
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_TRUE(Object(std::string(kSettings) + "/MusicToggle/On")->ActiveSelf());
    EXPECT_FALSE(Object(std::string(kSettings) + "/MusicToggle/Off")->ActiveSelf());
    // The log shows the stored value and not the switch: with no "Music" stored it reads 0
    // although the music is playing and the switch shows on.
    EXPECT_TRUE(engine::Log::Contains("Music status: 0"));
    EXPECT_TRUE(engine::Log::Contains("Sound status: 1"));
    EXPECT_EQ(Menu().ClickSource(), &Clicks());
}

TEST_F(ControlBackgroundTest, WithNothingStoredTheClickIsSilentUntilTheSoundSwitchGoesOffAndOn) {
    OpenMenu();
    ASSERT_TRUE(Switch("SoundToggle").IsOn()) << "the scene's switch shows on";
    Menu().Play_clip();
    // Play_clip goes by the stored "Sound", which counts as off while missing, and not by the
    // switch on the screen. The two agree only once the switch has been moved.
    EXPECT_FALSE(Clicks().IsPlaying());

    Switch("SoundToggle").SetIsOn(false);
    // The default of -1 tells a stored 0 from nothing stored at all.
    EXPECT_EQ(engine->Prefs().GetInt("Sound", -1), 0);
    EXPECT_FALSE(Clicks().IsPlaying()) << "switching off is silent";
    EXPECT_TRUE(Object(std::string(kSettings) + "/SoundToggle/Off")->ActiveSelf());
    EXPECT_FALSE(Object(std::string(kSettings) + "/SoundToggle/On")->ActiveSelf());

    Switch("SoundToggle").SetIsOn(true);
    EXPECT_EQ(engine->Prefs().GetInt("Sound"), 1);
    EXPECT_TRUE(Clicks().IsPlaying()) << "switching the sound on clicks once";
    EXPECT_EQ(Clicks().clip, "click");
    Quiet();
    Menu().Play_clip();
    EXPECT_TRUE(Clicks().IsPlaying());
    EXPECT_FALSE(engine->Prefs().HasUnsavedChanges()) << "each switch saves";
}

TEST_F(ControlBackgroundTest, MusicOffStopsTheMusicAtOnceAndOnStartsItAgain) {
    OpenMenu();
    Switch("MusicToggle").SetIsOn(false);
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_EQ(engine->Prefs().GetInt("Music", -1), 0);
    EXPECT_TRUE(Object(std::string(kSettings) + "/MusicToggle/Off")->ActiveSelf());
    EXPECT_TRUE(engine::Log::Contains("Music status: 0"));
    Switch("MusicToggle").SetIsOn(true);
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_EQ(engine->Prefs().GetInt("Music"), 1);
    EXPECT_FALSE(engine->Prefs().HasUnsavedChanges());

    // The stored "Music" is not applied: the scene's switch, on, starts the music again.
    engine->Prefs().SetInt("Music", 0);
    // Scene 1 is the menu. Loading it again sets its switches from the scene, so the stored 0 has
    // no say in whether the music plays.
    ASSERT_TRUE(engine->Scenes().LoadNow(1));
    Frames(2);
    EXPECT_TRUE(Music().IsPlaying());
}

TEST_F(ControlBackgroundTest, ClosingTheSettingsSavesEvenWhenNoSwitchChanged) {
    OpenMenu();
    Menu().OpenSettings();
    Settle();
    EXPECT_TRUE(Shown(kSettings));
    EXPECT_FALSE(Shown(kMain));
    // A value the menu knows nothing of is left unsaved, so that only an unconditional save on
    // closing can clear it.
    engine->Prefs().SetInt("written elsewhere", 7);
    ASSERT_TRUE(engine->Prefs().HasUnsavedChanges());
    Menu().closeSettings();
    // This comes before Settle on purpose: the save happens in the call itself and doesn't wait
    // for the panel to finish leaving.
    EXPECT_FALSE(engine->Prefs().HasUnsavedChanges());
    Settle();
    EXPECT_FALSE(Shown(kSettings));
    EXPECT_TRUE(Shown(kMain));

    // A second store opened on the same file sees only what reached the disk, not what the first
    // one holds in memory.
    engine::PrefStore reopened(engine->Prefs().File());
    EXPECT_EQ(reopened.GetInt("written elsewhere"), 7);
}

TEST_F(ControlBackgroundTest, QuittingAsksFirstAndNoBringsTheMenuBack) {
    OpenMenu();
    Menu().QuitGAme();
    Settle();
    EXPECT_TRUE(Shown(kQuit));
    EXPECT_FALSE(Shown(kMain));
    Menu().QuitNo();
    Settle();
    EXPECT_FALSE(Shown(kQuit));
    EXPECT_TRUE(Shown(kMain));
    // Neither asking nor answering no may request a quit; only QuitYes does, and it sets a request
    // that the test can read while the app goes on running.
    EXPECT_FALSE(engine->GetApp().QuitRequested());
    Menu().QuitYes();
    EXPECT_TRUE(engine->GetApp().QuitRequested());
}

struct MapCase {
    const char* name;
    bool firstMap;
    int storedLevel;    // -1: nothing stored
    const char* scene;  // where the choice leads; "MainMenu" for nowhere
};

// Its name is the name the test goes by (CTest shows it in place of the index).
void PrintTo(const MapCase& c, std::ostream* out) {
    *out << c.name;
}

class ControlBackgroundMapTest : public ControlBackgroundTest,
                                 public ::testing::WithParamInterface<MapCase> {};

// The first map leads to its level selection at any stored level, the second only from level 10
// on. A refused choice must leave both the scene and the main panels as they were.
TEST_P(ControlBackgroundMapTest, TheMapChoiceLeadsToTheMapsLevelSelectionWhileItIsOpen) {
    const MapCase& c = GetParam();
    // With -1 the key is left out altogether, which tests the missing value and not a stored one.
    if (c.storedLevel >= 0) engine->Prefs().SetInt("currlevel1", c.storedLevel);
    OpenMenu();
    Click("MenuCanvas/MainPanel/PlayButton");
    ASSERT_TRUE(Shown(kMaps));
    ASSERT_FALSE(Shown(kMain));
    Menu().CloseScenePannel();  // the main panels back, so that a refusal shows they stay
    Settle();
    Menu().weaponSceneLoadDry(c.firstMap);
    const bool leaves = std::string(c.scene) != "MainMenu";
    Frames(1);
    // The panels are looked at after one frame, while the menu's scene is still there to ask; the
    // ten frames that follow give the load time to replace it.
    EXPECT_EQ(ComponentOn<ui_anim::UIAnimation>(kMain)->IsShown(), !leaves)
        << "a closed map leaves the menu as it was";
    Frames(10);
    EXPECT_EQ(Scene(), c.scene);
}

// Levels 9, 10 and 11 stand on both sides of the second map's limit: 9 stays in the menu, 10
// already opens it.
INSTANTIATE_TEST_SUITE_P(Maps, ControlBackgroundMapTest,
                         ::testing::Values(MapCase{"DryWithNothingStored", true, -1,
                                                   "LevelSelector 1"},
                                           MapCase{"DryAtLevel3", true, 3, "LevelSelector 1"},
                                           MapCase{"DryAtLevel12", true, 12, "LevelSelector 1"},
                                           MapCase{"SnowWithNothingStored", false, -1, "MainMenu"},
                                           MapCase{"SnowAtLevel9", false, 9, "MainMenu"},
                                           MapCase{"SnowAtLevel10", false, 10, "LevelSelector 2"},
                                           MapCase{"SnowAtLevel11", false, 11, "LevelSelector 2"}));

// The menu sends its panels away when it starts a load, so a load that fails has to bring them
// back or the player is left with an empty screen. The scene's name in the log shows that the
// failure was reported.
TEST_F(ControlBackgroundTest, AMapLoadThatCannotHappenBringsTheMainPanelsBack) {
    OpenMenu();
    Menu().weaponSceneLoadSnowGreen("No Such Scene");
    Settle();
    EXPECT_EQ(Scene(), "MainMenu");
    EXPECT_TRUE(Shown(kMain));
    EXPECT_TRUE(engine::Log::Contains("No Such Scene"));
}

TEST_F(ControlBackgroundTest, TheSecondMapShowsItsLockUntilLevel10) {
    for (int level : {9, 10}) {
        SCOPED_TRACE(level);
        // The level is stored before the menu is opened again, so each round shows the lock for
        // its own level.
        engine->Prefs().SetInt("currlevel1", level);
        OpenMenu();
        Click("MenuCanvas/MainPanel/PlayButton");
        EXPECT_EQ(Shown("MenuCanvas/MapChoice/SnowMapButton/Lock"), level < 10);
    }
}

TEST_F(ControlBackgroundTest, AMenuWithoutItsClickSourceSaysSoAndStaysSilent) {
    // The sound is stored as on, so the silence below comes from the missing source and not from
    // the setting.
    engine->Prefs().SetInt("Sound", 1);
    ASSERT_TRUE(engine->Scenes().LoadNow(1));
    // The camera goes after the load but before the first frame, and the message is then counted
    // once, not once per frame.
    World().DestroyImmediate(*Object("Main Camera"));
    Frames(1);
    EXPECT_EQ(engine::Log::Count("no \"Main Camera\" with an AudioSource"), 1);
    Menu().Play_clip();  // nothing to play it on: no crash, no sound
    EXPECT_EQ(Menu().ClickSource(), nullptr);
}

TEST_F(ControlBackgroundTest, TheMenuSetsTheTimeScaleBackTo1) {
    // The scale is set to 0 before the menu opens, as a paused level would leave it, so the 1 read
    // afterwards can only come from opening the menu.
    World().GetTime().SetTimeScale(0.0f);
    OpenMenu();
    EXPECT_EQ(World().GetTime().TimeScale(), 1.0f);
}

}  // namespace
}  // namespace game_test
