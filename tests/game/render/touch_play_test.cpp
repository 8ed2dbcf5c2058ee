// The dry map played with fingers in a hidden window, as on a phone: a thumb on the on-screen gas
// pedal drives the car, and while it holds, another finger taps the pause button, which the
// interface's pointer clicks at the end of the frame; the controls hide with the in-play interface
// and let go of the car; a mouse click on Resume plays on.

#include <gtest/gtest.h>

#include "common/windowed_game.h"
#include "engine/core/scene_object.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui_render/ui_layout.h"
#include "game/level/in_gamelevle_green.h"
#include "packages/vehicle/mobile_controls.h"
#include "packages/vehicle/vehicle_controller.h"

namespace {

class TouchPlayTest : public test::WindowedGameTest {
protected:
    // Where an object is drawn on the window now, in pixels from the bottom-left.
    engine::Vector2 CentreOf(const engine::SceneObject& object) {
        layout.Compute(engine->GetWorld(), windowSize.x, windowSize.y);
        const engine::UiLayout::Element* e = layout.Find(object);
        EXPECT_NE(e, nullptr) << object.Path() << " is not on the screen";
        return e ? e->screen.Center() : engine::Vector2(-1.0f);
    }

    engine::UiLayout layout;
};

TEST_F(TouchPlayTest, AThumbOnTheGasDrivesAnotherFingerTapsPauseAndAClickResumes) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Level Dry"));
    Frames(60);  // the car drops onto its wheels
    auto* controls = engine->GetWorld().FindComponent<vehicle::MobileControls>();
    auto* car = engine->GetWorld().FindComponent<vehicle::VehicleController>();
    ASSERT_NE(controls, nullptr);
    ASSERT_NE(car, nullptr);
    EXPECT_LT(car->CurrentSpeed(), 1.0f);

    engine::ScriptedInput& fingers = engine->Scripted();
    const engine::Vector2 gas = CentreOf(*controls->Part("Gas"));
    fingers.TouchBegin(1, gas);
    Frames(90);
    EXPECT_GT(car->CurrentSpeed(), 10.0f) << "a second and a half on the gas";

    engine::SceneObject* pause =
        engine->GetWorld().FindByPath("Canvas/UiInGame/PauseButton", false);
    ASSERT_NE(pause, nullptr);
    const engine::Vector2 at = CentreOf(*pause);
    fingers.TouchBegin(2, at);
    Frames(1);
    fingers.TouchEnd(2, at);
    Frames(2);
    EXPECT_TRUE(game::InGamelevleGreen::isGameStopped) << "the tap paused the game";
    EXPECT_FALSE(controls->GetObject().ActiveInHierarchy()) << "the controls hid with the HUD";
    EXPECT_EQ(vehicle::VehicleController::GetScreenControls(World()).throttle, 0.0f)
        << "and let go of the car though the thumb still holds";

    // The mouse clicks Resume on the pause dialog.
    engine::SceneObject* resume =
        engine->GetWorld().FindByPath("Canvas/PauseDialog/ResumeButton", false);
    ASSERT_NE(resume, nullptr);
    fingers.TouchEnd(1, gas);
    Frames(2);
    fingers.PointerMove(CentreOf(*resume));
    fingers.PointerButton(0, true);
    fingers.PointerButton(0, false);
    Frames(3);
    EXPECT_FALSE(game::InGamelevleGreen::isGameStopped) << "the click resumed the game";
}

}  // namespace
