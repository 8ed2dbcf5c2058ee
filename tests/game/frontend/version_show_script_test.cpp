// The version label: "V" and the scene's version, and the shipped menu's is the build's.

#include "game/frontend/version_show_script.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "game/frontend/shipped_menu.h"
#include "version.h"

namespace game_test {
namespace {

using VersionShowScriptTest = ShippedMenuTest;

TEST_F(VersionShowScriptTest, TheLabelReadsVFollowedByTheVersion) {
    // An empty version still leaves the "V" standing alone.
    for (const char* version : {"1.4", ""}) {
        engine::SceneObject& o =
            World().CreateObject("Version", World().ActiveSceneId(), nullptr, false);
        // The label starts with other text, so the check passes only if the script replaces it.
        o.AddComponent<engine::Text>().SetText("old");
        o.AddComponent<game::VersionShowScript>().version = version;
        // Placed only after the version is set, so the script never starts without it.
        World().Place({&o});
        Frames(1);
        EXPECT_EQ(o.GetComponent<engine::Text>()->GetText(), std::string("V") + version);
    }
}

TEST_F(VersionShowScriptTest, TheShippedSettingsShowTheBuildsVersion) {
    OpenMenu();
    // The version label belongs to the settings panel, so that panel is opened before its text is
    // read.
    Click("MenuCanvas/MainPanel/SettingsButton");
    const auto* label = ComponentOn<engine::Text>("MenuCanvas/SettingsPanel/Version");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), std::string("V") + HS_VERSION)
        << "the menu's VersionShowScript.version must follow the project's version";
}

}  // namespace
}  // namespace game_test
