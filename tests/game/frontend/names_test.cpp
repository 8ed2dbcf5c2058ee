// The names that the menu's scenes, buttons and switches use for the front end's components, their
// fields and their targets: a rename here breaks scene data silently.

#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "game/support/registered_names.h"

namespace game_test {
namespace {

using engine::ArgKind;

// Each row pairs a registered type name with a method name and the kind of argument the method
// takes. The spellings are data: "QuitGAme" or "CloseScenePannel" has to match letter for letter,
// so a method can be renamed in C++ only if its registered name stays.
TEST(FrontendNamesTest, ButtonAndSwitchTargetsAreCallableByTheirNames) {
    ExpectButtonTargets({
        {"SplashScreenScene", "LoadNextScene", ArgKind::None},
        {"PrivacyCanvas", "privacyDoneBtn", ArgKind::None},
        {"PrivacyCanvas", "privacyOpenBtn", ArgKind::None},
        {"PrivacyCanvas", "OpenRewardedScene", ArgKind::None},
        {"ControlBackground", "OpenSettings", ArgKind::None},
        {"ControlBackground", "closeSettings", ArgKind::None},
        {"ControlBackground", "MusicOn_toggle", ArgKind::None},
        {"ControlBackground", "SoundOn_toggle", ArgKind::None},
        {"ControlBackground", "Play_clip", ArgKind::None},
        {"ControlBackground", "QuitGAme", ArgKind::None},
        {"ControlBackground", "QuitNo", ArgKind::None},
        {"ControlBackground", "QuitYes", ArgKind::None},
        {"ControlBackground", "StartGame", ArgKind::None},
        {"ControlBackground", "CloseScenePannel", ArgKind::None},
        {"ControlBackground", "weaponSceneLoadDry", ArgKind::Bool},
        {"ControlBackground", "weaponSceneLoadSnowGreen", ArgKind::String},
        {"controlchange", "btn", ArgKind::None},
        {"controlchange", "tilt", ArgKind::None},
        {"controlchange", "steering", ArgKind::None},
        {"controlchange", "joy", ArgKind::None},
        {"controlchange", "SetMobileController", ArgKind::Int},
        {"UIAnimation", "PlayIn", ArgKind::Bool},
        {"UIAnimation", "PlayOut", ArgKind::Bool},
    });
}

// The fields are looked up through the registry by text, the way scene data names them, so the
// compiler can't notice a mismatch. Case counts too: "musicOnTogglebtn" and "SoundOnTogglebtn"
// start differently.
TEST(FrontendNamesTest, EditorFieldsAreNamedAsTheScenesWriteThem) {
    struct Case {
        const char* type;
        const char* field;
    };
    const Case cases[] = {
        {"PrivacyCanvas", "privacyCanvas"},
        {"PrivacyCanvas", "menuCanvas"},
        {"ControlBackground", "QuitDialog"},
        {"ControlBackground", "menuAnims"},
        {"ControlBackground", "setting_pannel_anim"},
        {"ControlBackground", "audioclip"},
        {"ControlBackground", "musicBk"},
        {"ControlBackground", "musicOnTogglebtn"},
        {"ControlBackground", "MusicOn"},
        {"ControlBackground", "MusicOff"},
        {"ControlBackground", "SoundOnTogglebtn"},
        {"ControlBackground", "SoundOn"},
        {"ControlBackground", "SoundOff"},
        {"controlchange", "btntick"},
        {"controlchange", "touchTick"},
        {"controlchange", "steeringTick"},
        {"controlchange", "JoystickTick"},
        {"VersionShowScript", "version"},
    };
    for (const Case& c : cases) {
        // Names the failing row, for example "PrivacyCanvas.menuCanvas".
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        const engine::TypeInfo* type = engine::Registry::Instance().Find(c.type);
        // An unregistered type ends the test here, because the next line reads through the
        // pointer; a missing field only fails its own row and the loop goes on.
        ASSERT_NE(type, nullptr);
        EXPECT_NE(type->FindField(c.field), nullptr);
    }
}

}  // namespace
}  // namespace game_test
