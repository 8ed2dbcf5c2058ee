#pragma once
// The fixture of the front end's tests on the shipped scenes: a headless engine on assets/, with
// a fresh data folder, that opens the main menu (with consent given unless a test says
// otherwise) and plays its panels' animations out.

#include <string>

#include "common/engine_fixture.h"

namespace game {
class ControlBackground;
}

namespace game_test {

class ShippedMenuTest : public test::EngineTest {
protected:
    ShippedMenuTest() { assetsDir = HS_SOURCE_ASSETS; }

    // Loads the menu (build index 1) and lets its first animations finish.
    void OpenMenu(bool consent = true);
    game::ControlBackground& Menu();
    // Whether the object at `path` is active in the hierarchy.
    bool Shown(const std::string& path);
    // Clicks the button at `path` as the automation does (its onClick list), then lets the
    // animations it starts finish.
    void Click(const std::string& path);
    void PressBack();
    void Settle() { Frames(45); }
    std::string Scene() const;
};

}  // namespace game_test
