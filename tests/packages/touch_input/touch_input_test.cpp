/*
 * Runs TouchInput as a component in a live engine world and checks that it drives the engine's own
 * Input while enabled, gives it back when disabled, and exposes its settings as registered fields.
 * Place() puts the component into the scene, the engine's scripted backend supplies fingers and
 * wheel, and Frames() lets the engine do the updating, so nothing here applies the gestures by
 * hand.
 */
#include "packages/touch_input/touch_input.h"

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/core/registry.h"
#include "engine/input/scripted_input.h"

namespace touch_input {
namespace {

class TouchInputTest : public test::EngineTest {
protected:
    TouchInput& Place() {
        engine::SceneObject& object =
            World().CreateObject("Main Camera", World().ActiveSceneId(), nullptr, false);
        auto& touch = object.AddComponent<TouchInput>();
        World().Place({&object});
        return touch;
    }
    engine::Input& Controls() { return engine->GetInput(); }
};

TEST_F(TouchInputTest, InASceneItTurnsAPinchIntoTheWheelEveryFrame) {
    Place();
    engine->Scripted().TouchBegin(1, {300, 300});
    engine->Scripted().TouchBegin(2, {500, 300});
    // Two frames, because Fire3 is held only from the frame after the second finger lands.
    Frames(2);
    engine->Scripted().TouchMove(1, {250, 300});
    engine->Scripted().TouchMove(2, {550, 300});
    Frames(1);
    EXPECT_GT(Controls().GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_TRUE(Controls().GetButton("Fire3"));
}

TEST_F(TouchInputTest, DisablingItLetsGoOfTheButtonAndTheAxes) {
    TouchInput& touch = Place();
    engine->Scripted().TouchBegin(1, {300, 300});
    engine->Scripted().TouchBegin(2, {500, 300});
    Frames(2);
    ASSERT_TRUE(touch.Active());
    // The fingers are never lifted, so it is the disabling alone that must free Fire3 and let the
    // real wheel's -1 through in the next frame.
    touch.SetEnabled(false);
    engine->Scripted().Wheel(-1.0f);
    Frames(1);
    EXPECT_FALSE(Controls().GetButton("Fire3"));
    EXPECT_EQ(Controls().GetAxis("Mouse ScrollWheel"), -1.0f);
}

TEST_F(TouchInputTest, ItsFieldsAreTheGestureSettings) {
    TouchInput& touch = Place();
    const engine::TypeInfo* type = engine::Registry::Instance().Find("TouchInput");
    ASSERT_NE(type, nullptr);
    std::string error;
    // Written as text through the registry after the component is placed, so a running component
    // has to pick up the new values. With the dead zone at 0, the small pinch from 200 to 202
    // pixels counts in full: 2 * 0.5 = 1.
    ASSERT_TRUE(type->FindField("wheelPerPixel")->fromText(&touch, "0.5", error)) << error;
    ASSERT_TRUE(type->FindField("deadZonePixels")->fromText(&touch, "0", error)) << error;
    engine->Scripted().TouchBegin(1, {300, 300});
    engine->Scripted().TouchBegin(2, {500, 300});
    Frames(1);
    engine->Scripted().TouchMove(1, {299, 300});
    engine->Scripted().TouchMove(2, {501, 300});
    Frames(1);
    EXPECT_FLOAT_EQ(Controls().GetAxis("Mouse ScrollWheel"), 2.0f * 0.5f);
    ASSERT_NE(type->FindField("mouseYPerPixel"), nullptr);
}

}  // namespace
}  // namespace touch_input
