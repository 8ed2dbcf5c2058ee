// The control-scheme chooser: each button stores "controlNo", hands the vehicle package its mode
// and leaves exactly one tick; the stored mode is applied at every creation, in the menu and in
// the level.

#include "game/frontend/controlchange.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/scene_manager.h"
#include "game/support/level_fixture.h"
#include "packages/vehicle/mobile_controls.h"
#include "packages/vehicle/vehicle_controller.h"

namespace game_test {
namespace {

using vehicle::MobileController;

// The four ticks in mode order: touchTick, btntick, steeringTick, JoystickTick.
class ControlChangeTest : public GameTest {
protected:
    game::controlchange& Create() {
        const int scene = World().ActiveSceneId();
        engine::SceneObject& o = World().CreateObject("Controls", scene, nullptr, false);
        auto& chooser = o.AddComponent<game::controlchange>();
        for (int mode = 0; mode < 4; ++mode) {
            ticks[mode] = &World().CreateObject("Tick " + std::to_string(mode), scene);
        }
        chooser.touchTick = ticks[0];
        chooser.btntick = ticks[1];
        chooser.steeringTick = ticks[2];
        chooser.JoystickTick = ticks[3];
        World().Place({&o});
        return chooser;
    }
    // The mode whose tick alone is shown, or -1 when not exactly one is.
    int TickShown() const {
        int shown = -1;
        for (int mode = 0; mode < 4; ++mode) {
            if (!ticks[mode]->ActiveSelf()) continue;
            if (shown >= 0) return -1;
            shown = mode;
        }
        return shown;
    }
    int Mode() const {
        return static_cast<int>(vehicle::VehicleController::GetMobileController(
            const_cast<ControlChangeTest*>(this)->World()));
    }

    std::array<engine::SceneObject*, 4> ticks{};
};

TEST_F(ControlChangeTest, AFirstLaunchAppliesTheTouchButtonsAndTicksThemAlone) {
    vehicle::VehicleController::SetMobileController(World(), MobileController::Joystick);
    World().GetTime().SetTimeScale(0.0f);
    Create();
    EXPECT_EQ(Mode(), 0);
    EXPECT_EQ(TickShown(), 0);
    EXPECT_FALSE(engine->Prefs().HasKey("controlNo")) << "applying stores nothing";
    EXPECT_EQ(World().GetTime().TimeScale(), 1.0f);
}

struct ButtonCase {
    const char* name;
    void (game::controlchange::*press)();
    int mode;
};

// Its name is the name the test goes by (CTest shows it in place of the index).
void PrintTo(const ButtonCase& c, std::ostream* out) {
    *out << c.name;
}

class ControlChangeButtonTest : public ControlChangeTest,
                                public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ControlChangeButtonTest, EachButtonStoresItsModeAppliesItAndTicksItAlone) {
    game::controlchange& chooser = Create();
    for (int time = 0; time < 2; ++time) {  // pressed twice: still one tick
        (chooser.*GetParam().press)();
        EXPECT_EQ(engine->Prefs().GetInt("controlNo", -1), GetParam().mode);
        EXPECT_EQ(Mode(), GetParam().mode);
        EXPECT_EQ(TickShown(), GetParam().mode);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ControlChangeButtonTest,
    ::testing::Values(ButtonCase{"TiltChoosesTheTouchButtons", &game::controlchange::tilt, 0},
                      ButtonCase{"BtnChoosesTheGyro", &game::controlchange::btn, 1},
                      ButtonCase{"SteeringChoosesTheWheel", &game::controlchange::steering, 2},
                      ButtonCase{"JoyChoosesTheJoystick", &game::controlchange::joy, 3}));

TEST_F(ControlChangeTest, AStoredModeOutsideTheFourChangesNeitherTheModeNorTheTicks) {
    for (int stored : {4, -1}) {
        SCOPED_TRACE(stored);
        vehicle::VehicleController::SetMobileController(World(), MobileController::SteeringWheel);
        engine->Prefs().SetInt("controlNo", stored);
        Create();
        EXPECT_EQ(Mode(), 2);
        for (engine::SceneObject* tick : ticks)
            EXPECT_TRUE(tick->ActiveSelf()) << "the ticks keep the state they had";
    }
}

TEST_F(ControlChangeTest, AStoredModeIsAppliedAtCreation) {
    engine->Prefs().SetInt("controlNo", 1);
    Create();
    EXPECT_EQ(Mode(), 1);
    EXPECT_EQ(TickShown(), 1);
}

// The level carries a chooser without ticks: the scheme stored in the menu drives its controls,
// and a player who never chose plays with the touch buttons.
class ShippedLevelSchemeTest : public test::EngineTest {
protected:
    ShippedLevelSchemeTest() { assetsDir = HS_SOURCE_ASSETS; }
};

TEST_F(ShippedLevelSchemeTest, TheLevelAppliesTheStoredScheme) {
    for (const char* map : {"Level Dry", "Level Snow"}) {
        SCOPED_TRACE(map);
        engine->Prefs().DeleteKey("controlNo");
        vehicle::VehicleController::SetMobileController(World(), MobileController::Joystick);
        ASSERT_TRUE(engine->Scenes().LoadNow(map));
        Frames(2);
        EXPECT_EQ(vehicle::VehicleController::GetMobileController(World()),
                  MobileController::TouchScreen);

        engine->Prefs().SetInt("controlNo", 3);
        ASSERT_TRUE(engine->Scenes().LoadNow(map));
        Frames(2);
        EXPECT_EQ(vehicle::VehicleController::GetMobileController(World()),
                  MobileController::Joystick);
        vehicle::MobileControls* shown = nullptr;
        for (const auto& o : World().Objects()) {
            if (auto* c = o->GetComponent<vehicle::MobileControls>()) shown = c;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Scheme(), MobileController::Joystick) << "the controls show it";
    }
}

}  // namespace
}  // namespace game_test
