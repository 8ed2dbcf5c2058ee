/*
 * Drives the shipped menu for the front end's tests: it loads the scene, finds objects by path and
 * presses buttons or the back key, running frames after each action so that checks see panels at
 * rest.
 */
#include "game/frontend/shipped_menu.h"

#include "engine/input/scripted_input.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "game/frontend/control_background.h"

namespace game_test {

void ShippedMenuTest::OpenMenu(bool consent) {
    // Stored before the load, since the consent is read as the scene's objects are created.
    if (consent) engine->Prefs().SetString("Privacy", "true");
    ASSERT_TRUE(engine->Scenes().LoadNow(1));
    Settle();
}

game::ControlBackground& ShippedMenuTest::Menu() {
    return *ComponentOn<game::ControlBackground>("MenuController");
}

bool ShippedMenuTest::Shown(const std::string& path) {
    const engine::SceneObject* o = Object(path);
    return o && o->ActiveInHierarchy();
}

void ShippedMenuTest::Click(const std::string& path) {
    engine::Button* button = ComponentOn<engine::Button>(path);
    ASSERT_NE(button, nullptr) << path;
    button->Click();
    Settle();
}

void ShippedMenuTest::PressBack() {
    engine->Scripted().KeyDown(engine::Key::Escape);
    // The key stays down for a whole frame so that the menu's update sees the press.
    Frames(1);
    engine->Scripted().KeyUp(engine::Key::Escape);
    Settle();
}

std::string ShippedMenuTest::Scene() const {
    return engine->Scenes().ActiveScene().name;
}

}  // namespace game_test
