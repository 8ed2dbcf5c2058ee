// The Back key in the shipped menu and level selections: it closes what is open, one screen at a
// time, and on the main panels asks to quit.

#include "game/frontend/back_key_buttons.h"

#include <gtest/gtest.h>

#include "engine/app/app.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "game/frontend/control_background.h"
#include "game/frontend/shipped_menu.h"

namespace game_test {
namespace {

constexpr const char* kMain = "MenuCanvas/MainPanel";
constexpr const char* kSettings = "MenuCanvas/SettingsPanel";
constexpr const char* kQuit = "MenuCanvas/QuitDialog";
constexpr const char* kMaps = "MenuCanvas/MapChoice";

using BackKeyButtonsTest = ShippedMenuTest;

TEST_F(BackKeyButtonsTest, OnTheMainPanelsItOpensTheQuitDialogAndThereItClosesIt) {
    OpenMenu();
    PressBack();
    EXPECT_TRUE(Shown(kQuit));
    EXPECT_FALSE(Shown(kMain));
    PressBack();
    EXPECT_FALSE(Shown(kQuit));
    EXPECT_TRUE(Shown(kMain));
    EXPECT_FALSE(engine->GetApp().QuitRequested()) << "Back never quits by itself";
}

struct PanelCase {
    const char* name;
    const char* opener;  // the main panel's button that opens it
    const char* panel;
};

// Its name is the name the test goes by (CTest shows it in place of the index).
void PrintTo(const PanelCase& c, std::ostream* out) {
    *out << c.name;
}

class BackKeyPanelTest : public BackKeyButtonsTest,
                         public ::testing::WithParamInterface<PanelCase> {};

TEST_P(BackKeyPanelTest, InAPanelItReturnsToTheMainPanels) {
    OpenMenu();
    Click(std::string(kMain) + "/" + GetParam().opener);
    ASSERT_TRUE(Shown(GetParam().panel));
    PressBack();
    EXPECT_FALSE(Shown(GetParam().panel));
    EXPECT_TRUE(Shown(kMain));
    EXPECT_FALSE(Shown(kQuit)) << "one press goes back one screen";
}

INSTANTIATE_TEST_SUITE_P(Panels, BackKeyPanelTest,
                         ::testing::Values(PanelCase{"Settings", "SettingsButton", kSettings},
                                           PanelCase{"MapChoice", "PlayButton", kMaps}));

TEST_F(BackKeyButtonsTest, ClosingTheSettingsByBackSavesLikeItsButton) {
    OpenMenu();
    Click(std::string(kMain) + "/SettingsButton");
    engine->Prefs().SetInt("anything", 1);
    PressBack();
    EXPECT_FALSE(engine->Prefs().HasUnsavedChanges());
}

TEST_F(BackKeyButtonsTest, UnderTheConsentPanelItDoesNothing) {
    OpenMenu(/*consent=*/false);
    ASSERT_TRUE(Shown("PrivacyCanvas/PrivacyPanel"));
    PressBack();
    EXPECT_TRUE(Shown("PrivacyCanvas/PrivacyPanel"));
    EXPECT_FALSE(Object(kQuit)->ActiveSelf());
}

TEST_F(BackKeyButtonsTest, APanelOnItsWayOutIsPassedOver) {
    OpenMenu();
    Click(std::string(kMain) + "/SettingsButton");
    Menu().closeSettings();  // the settings leave, the main panels arrive
    Frames(1);
    const auto* back = ComponentOn<game::BackKeyButtons>("MenuController");
    ASSERT_NE(back->Pressable(), nullptr);
    EXPECT_EQ(&back->Pressable()->GetObject(), Object(std::string(kMain) + "/QuitButton"));
}

TEST_F(BackKeyButtonsTest, InALevelSelectionItGoesBackToTheMenu) {
    engine->Prefs().SetString("Privacy", "true");
    for (const char* selector : {"LevelSelector 1", "LevelSelector 2"}) {
        SCOPED_TRACE(selector);
        ASSERT_TRUE(engine->Scenes().LoadNow(selector));
        Frames(2);
        PressBack();
        Frames(10);
        EXPECT_EQ(Scene(), "MainMenu");
    }
}

}  // namespace
}  // namespace game_test
