// The on-screen controls on a headless screen of 1920 × 1080 (one canvas unit a pixel): each
// scheme's parts, fingers that press, slide and let go, the wheel and the stick, the tilt, the
// mouse, what they hand the car, and a dialog over them.

#include "packages/vehicle/mobile_controls.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui_render/ui_layout.h"
#include "vehicle_scene.h"

namespace vehicle_test {
namespace {

using engine::Vector2;
using vehicle::MobileController;
using vehicle::MobileControls;
using vehicle::VehicleController;

const char* const kAllParts[] = {"Left",     "Right", "Tilt",  "Wheel",
                                 "Joystick", "Gas",   "Brake", "Handbrake"};

class MobileControlsTest : public VehicleScene {
protected:
    void SetUp() override {
        VehicleScene::SetUp();
        canvas = &World().CreateObject("Canvas", World().ActiveSceneId());
        canvas->AddComponent<engine::Canvas>();
        // The controls as the game ships them: its prefab, under the canvas.
        engine::AssetStore shipped(HS_SOURCE_ASSETS);
        std::string error;
        auto data = shipped.LoadTemplate("ui/mobile_controls", error);
        ASSERT_NE(data, nullptr) << error;
        engine::SceneObject* object = engine::Instantiate(
            engine::ObjectTemplate(data, "ui/mobile_controls"), canvas->transform);
        ASSERT_NE(object, nullptr);
        controls = object->GetComponent<MobileControls>();
        ASSERT_NE(controls, nullptr);
        Frames(1);
    }

    void Scheme(MobileController scheme) {
        VehicleController::SetMobileController(World(), scheme);
        Frames(1);
    }

    // Where a part is on the screen now.
    engine::UiRect RectOf(const std::string& part) {
        layout.Compute(World(), 1920, 1080);
        const engine::SceneObject* object = controls->Part(part);
        EXPECT_NE(object, nullptr) << part;
        const engine::UiLayout::Element* e = object ? layout.Find(*object) : nullptr;
        EXPECT_NE(e, nullptr) << part << " is not on the screen";
        return e ? e->screen : engine::UiRect{};
    }
    Vector2 CentreOf(const std::string& part) { return RectOf(part).Center(); }
    // A point `radius` pixels from the part's centre, `degrees` counter-clockwise from the right.
    Vector2 Around(const std::string& part, float radius, float degrees) {
        const float r = degrees * 3.14159265f / 180.0f;
        return CentreOf(part) + radius * Vector2(std::cos(r), std::sin(r));
    }

    void Down(int finger, Vector2 at) {
        engine->Scripted().TouchBegin(finger, at);
        Frames(1);
    }
    void Move(int finger, Vector2 at) {
        engine->Scripted().TouchMove(finger, at);
        Frames(1);
    }
    void Up(int finger, Vector2 at) {
        engine->Scripted().TouchEnd(finger, at);
        Frames(2);
    }
    bool Claimed(int finger) {
        engine::Input& input = engine->GetInput();
        for (int i = 0; i < input.TouchCount(); ++i) {
            if (input.GetTouch(i).fingerId == finger) return input.GetTouch(i).claimed;
        }
        return false;
    }
    const vehicle::ScreenControls& Asked() { return controls->Controls(); }

    engine::SceneObject* canvas = nullptr;
    MobileControls* controls = nullptr;
    engine::UiLayout layout;
};

TEST_F(MobileControlsTest, EachSchemeShowsItsOwnPartsAndAChangeShowsAtOnce) {
    struct Case {
        MobileController scheme;
        std::set<std::string> shown;
    };
    const Case cases[] = {
        {MobileController::TouchScreen, {"Left", "Right", "Gas", "Brake"}},
        {MobileController::Gyro, {"Tilt", "Gas", "Brake"}},
        {MobileController::SteeringWheel, {"Wheel", "Gas", "Brake"}},
        {MobileController::Joystick, {"Joystick", "Handbrake"}},
        {MobileController::TouchScreen, {"Left", "Right", "Gas", "Brake"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scheme));
        Scheme(c.scheme);
        EXPECT_EQ(controls->Scheme(), c.scheme);
        int backings = 0;
        for (const char* part : kAllParts) {
            ASSERT_NE(controls->Part(part), nullptr) << part;
            EXPECT_EQ(controls->Part(part)->ActiveInHierarchy(), c.shown.count(part) == 1) << part;
            // The dark backing that keeps a faded part readable comes and goes with it.
            if (const engine::SceneObject* backing =
                    controls->Part(std::string(part) + "Backing")) {
                ++backings;
                EXPECT_EQ(backing->ActiveInHierarchy(), c.shown.count(part) == 1) << part;
            }
        }
        EXPECT_EQ(backings, 5) << "the arrows, the pedals and the handbrake";
    }
}

TEST_F(MobileControlsTest, TwoThumbsDriveTheCarWithThePedalAndTheArrows) {
    VehicleController& car = BuildCar();
    Settle();
    Down(1, CentreOf("Gas"));
    Down(2, CentreOf("Right"));
    EXPECT_TRUE(Claimed(1));
    EXPECT_TRUE(Claimed(2));
    EXPECT_EQ(Asked().throttle, 1.0f);
    EXPECT_EQ(Asked().steer, 1.0f);
    Run(2.0);
    EXPECT_GT(car.ForwardSpeed(), 10.0f);
    EXPECT_GT(car.GetTransform().Forward().x, 0.1f) << "turning right";

    // The steering thumb slides to the left arrow, then off both.
    Move(2, CentreOf("Left"));
    EXPECT_EQ(Asked().steer, -1.0f);
    Move(2, CentreOf("Left") + Vector2(0, 400));
    EXPECT_EQ(Asked().steer, 0.0f);
    Move(2, CentreOf("Right"));
    EXPECT_EQ(Asked().steer, 1.0f) << "back on an arrow, the same finger steers again";

    // The pedal thumb slides onto the brake: it brakes, and the car comes to a stop.
    Up(2, CentreOf("Right"));
    Move(1, CentreOf("Brake"));
    EXPECT_EQ(Asked().throttle, -1.0f);
    Up(1, CentreOf("Brake"));
    EXPECT_EQ(Asked().throttle, 0.0f);
    EXPECT_EQ(VehicleController::GetScreenControls(World()).throttle, 0.0f);
}

TEST_F(MobileControlsTest, FingersThatMissThePartsOrLandOnADialogAreLeftAlone) {
    const Vector2 gas = CentreOf("Gas");
    const Vector2 brake = CentreOf("Brake");
    Down(1, {960, 540});  // the middle of the screen: the camera's
    EXPECT_FALSE(Claimed(1));
    Move(1, gas);
    EXPECT_EQ(Asked().throttle, 0.0f) << "a finger that began elsewhere does not press";
    Up(1, gas);

    Scheme(MobileController::Joystick);
    Down(2, brake);  // where the pedal was: not shown in this scheme
    EXPECT_FALSE(Claimed(2));
    EXPECT_EQ(Asked().throttle, 0.0f);
    Up(2, brake);

    // A dialog's dimmer on a canvas above covers the controls.
    engine::SceneObject& dialog = World().CreateObject("Dialog", World().ActiveSceneId());
    dialog.AddComponent<engine::Canvas>().sortingOrder = 5;
    dialog.AddComponent<engine::Image>();
    Frames(1);
    Down(3, CentreOf("Handbrake"));
    EXPECT_FALSE(Claimed(3));
    EXPECT_FALSE(Asked().brake);
}

// An overlay (an ad, a modal dialog) that holds something takes every finger: one on the gas
// does not drive, one already holding it lets go, and the keyboard's axes read nothing either.
TEST_F(MobileControlsTest, UnderAnOverlayTheGasDoesNotDriveAndAHeldPedalLetsGo) {
    VehicleController& car = BuildCar();
    const Vector2 gas = CentreOf("Gas");
    Down(1, gas);
    EXPECT_EQ(Asked().throttle, 1.0f) << "before the overlay the pedal works";

    engine::SceneObject& overlay = World().CreateObject("Ad", World().ActiveSceneId());
    overlay.AddComponent<engine::Canvas>().overlay = true;
    engine::SceneObject& panel =
        World().CreateObject("Panel", World().ActiveSceneId(), &overlay.transform);
    auto& rect = panel.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {0.3f, 0.3f};  // over the bottom-left corner only: not over the gas
    rect.sizeDelta = {0.0f, 0.0f};
    panel.AddComponent<engine::Image>();
    Frames(1);
    EXPECT_EQ(Asked().throttle, 0.0f) << "the thumb on the gas lets go under the overlay";
    EXPECT_EQ(VehicleController::GetScreenControls(World()).throttle, 0.0f);
    Up(1, gas);

    Down(2, gas);
    EXPECT_FALSE(Claimed(2));
    EXPECT_EQ(Asked().throttle, 0.0f) << "a new finger on the gas does not drive";
    engine->Scripted().KeyDown(engine::Key::UpArrow);
    Frames(30);
    EXPECT_EQ(engine->GetInput().GetAxis("Vertical"), 0.0f) << "nor do the keys";
    EXPECT_LT(car.CurrentSpeed(), 1.0f);
    engine->Scripted().KeyUp(engine::Key::UpArrow);
    Up(2, gas);

    overlay.SetActive(false);
    Frames(1);
    Down(3, gas);
    EXPECT_EQ(Asked().throttle, 1.0f) << "with the overlay gone the pedal works again";
}

TEST_F(MobileControlsTest, TheWheelFollowsTheFingerRoundItsHubAndTurnsBackWhenLetGo) {
    Scheme(MobileController::SteeringWheel);
    const float radius = RectOf("Wheel").Width() * 0.45f;
    Down(1, Around("Wheel", radius, 90));
    EXPECT_TRUE(Claimed(1));
    for (float degrees : {60.0f, 30.0f, 0.0f})
        Move(1, Around("Wheel", radius, degrees));
    EXPECT_NEAR(Asked().steer, 90.0f / controls->wheelMaxTurn, 1e-3f) << "a quarter turn right";
    // The knob on the rim has gone round with it, to the right of the hub.
    const Vector2 knob = CentreOf("Knob") - CentreOf("Wheel");
    EXPECT_GT(knob.x, 100.0f);
    EXPECT_NEAR(knob.y, 0.0f, 1.0f);

    // The pedal works beside it.
    Down(2, CentreOf("Gas"));
    EXPECT_EQ(Asked().throttle, 1.0f);
    EXPECT_GT(Asked().steer, 0.7f);

    Up(1, Around("Wheel", radius, 0));
    Frames(30);  // half a second: 120 degrees at 360 a second take a third
    EXPECT_EQ(Asked().steer, 0.0f);
    EXPECT_NEAR(CentreOf("Knob").x, CentreOf("Wheel").x, 1.0f);
}

TEST_F(MobileControlsTest, TheStickSteersAcrossAndDrivesUpAndDownWithinItsReach) {
    Scheme(MobileController::Joystick);
    const float reach = RectOf("Joystick").Width() * 0.5f;
    struct Case {
        const char* name;
        Vector2 offset;  // from the base's centre, as fractions of the reach
        float steer, throttle;
    };
    const Case cases[] = {
        {"full up", {0, 1}, 0, 1},
        {"beyond the reach down", {0, -3}, 0, -1},
        {"right, half way past the dead zone", {0.575f, 0}, 0.5f, 0},
        {"inside the dead zone", {0.1f, -0.1f}, 0, 0},
        {"up and right beyond the reach", {2, 2}, 0.7071f, 0.7071f},
    };
    const Vector2 centre = CentreOf("Joystick");
    Down(1, centre);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Move(1, centre + c.offset * reach);
        EXPECT_NEAR(Asked().steer, c.steer, 1e-3f);
        EXPECT_NEAR(Asked().throttle, c.throttle, 1e-3f);
        // The stick is drawn where the finger is, never outside the base.
        const Vector2 drawn = CentreOf("Stick") - centre;
        Vector2 wanted = c.offset * reach;
        if (glm::length(wanted) > reach) wanted *= reach / glm::length(wanted);
        EXPECT_NEAR(drawn.x, wanted.x, 1.0f);
        EXPECT_NEAR(drawn.y, wanted.y, 1.0f);
    }
    Down(2, CentreOf("Handbrake"));
    EXPECT_TRUE(Asked().brake);
    Up(1, centre);
    EXPECT_EQ(Asked().throttle, 0.0f);
    EXPECT_NEAR(CentreOf("Stick").x, centre.x, 1e-3f) << "let go, the stick is back in the middle";
}

TEST_F(MobileControlsTest, TheTiltSteersInItsSchemeOnlyAndMovesTheMarker) {
    engine->GetInput().SetAxisValue("Tilt", -0.5f);
    Frames(1);
    EXPECT_EQ(Asked().steer, 0.0f) << "the touch buttons' scheme ignores the tilt";
    Scheme(MobileController::Gyro);
    EXPECT_EQ(Asked().steer, -0.5f);
    EXPECT_LT(CentreOf("Marker").x, CentreOf("Meter").x - 50.0f);
    Down(1, CentreOf("Gas"));
    EXPECT_EQ(Asked().throttle, 1.0f);
}

TEST_F(MobileControlsTest, WithoutFingersTheMouseWorksThePartsAndDisablingLetsGo) {
    engine->Scripted().PointerMove(CentreOf("Gas"));
    engine->Scripted().PointerButton(0, true);
    Frames(1);
    EXPECT_EQ(Asked().throttle, 1.0f);
    EXPECT_EQ(VehicleController::GetScreenControls(World()).throttle, 1.0f);

    controls->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(VehicleController::GetScreenControls(World()).throttle, 0.0f);
    EXPECT_EQ(controls->Part("Gas")->GetComponent<engine::Image>()->color.a, controls->opacity)
        << "no part is left looking held";
}

}  // namespace
}  // namespace vehicle_test

namespace vehicle_test {
namespace {

TEST_F(VehicleScene, ControlsWithoutAPartSayWhichOnceAndTheRestStillWork) {
    engine::SceneObject& canvas = World().CreateObject("Canvas", World().ActiveSceneId());
    canvas.AddComponent<engine::Canvas>();
    canvas.SetActive(false);  // so that the controls wake only once the wheel is gone
    engine::AssetStore shipped(HS_SOURCE_ASSETS);
    std::string error;
    auto data = shipped.LoadTemplate("ui/mobile_controls", error);
    ASSERT_NE(data, nullptr) << error;
    engine::SceneObject* object =
        engine::Instantiate(engine::ObjectTemplate(data, "ui/mobile_controls"), canvas.transform);
    ASSERT_NE(object, nullptr);
    World().DestroyImmediate(object->transform.Find("Wheel")->Object());
    canvas.SetActive(true);
    Frames(2);
    EXPECT_EQ(engine::Log::Count("there is no \"Wheel\" below it"), 1u);
    EXPECT_EQ(engine::Log::Count("there is no \"Wheel/Rim\" below it"), 0u)
        << "its picture goes with it: one word for one missing part";
    auto* controls = object->GetComponent<MobileControls>();
    ASSERT_NE(controls, nullptr);
    EXPECT_NE(controls->Part("Gas"), nullptr);
}

}  // namespace
}  // namespace vehicle_test
