// A button's give under a finger, on a headless screen of 1920 × 1080 (one canvas unit a pixel),
// with the game paused: the finger through the engine's own pointer, a finger elsewhere, an
// element already scaled by something else, and a button hidden while it is held.

#include "packages/ui_anim/press_scale.h"

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace ui_anim {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int kFinger = 3;
const Vector2 kOnButton{960.0f, 540.0f};
const Vector2 kBesideButton{100.0f, 100.0f};

class PressScaleTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const int scene = World().ActiveSceneId();
        engine::SceneObject& canvas = World().CreateObject("Canvas", scene);
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject& o = World().CreateObject("Button", scene, &canvas.transform);
        o.AddComponent<engine::RectTransform>().sizeDelta = {400.0f, 200.0f};
        o.AddComponent<engine::Image>();
        button = &o.AddComponent<engine::Button>();
        press = &o.AddComponent<PressScale>();
        World().GetTime().SetTimeScale(0.0f);  // a paused game's dialog
        Frames(1);
    }

    void Down(Vector2 at) {
        engine->Scripted().TouchBegin(kFinger, at);
        Frames(1);
    }
    void Up(Vector2 at) {
        engine->Scripted().TouchEnd(kFinger, at);
        Frames(2);
    }
    // Frames of 1/60 s covering `seconds`, and one more.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f) + 1); }
    Vector3 Scale() const { return press->GetTransform().LocalScale(); }

    engine::Button* button = nullptr;
    PressScale* press = nullptr;
};

TEST_F(PressScaleTest, AHeldFingerShrinksTheButtonAndTheReleaseBringsItBackWhilePaused) {
    Down(kOnButton);
    EXPECT_TRUE(press->Held());
    Seconds(press->downDuration);
    EXPECT_EQ(Scale(), Vector3(press->pressedScale));

    Up(kOnButton);
    EXPECT_FALSE(press->Held());
    Seconds(press->upDuration);
    EXPECT_EQ(Scale(), Vector3(1.0f));
}

TEST_F(PressScaleTest, AFingerBesideTheButtonLeavesItAlone) {
    Down(kBesideButton);
    Seconds(press->downDuration);
    EXPECT_FALSE(press->Held());
    EXPECT_EQ(Scale(), Vector3(1.0f));
    Up(kBesideButton);
}

TEST_F(PressScaleTest, TheGiveIsAShareOfTheScaleTheElementHasWhenPressed) {
    press->GetTransform().SetLocalScale(Vector3(2.0f));
    Down(kOnButton);
    Seconds(press->downDuration);
    EXPECT_EQ(Scale(), Vector3(2.0f * press->pressedScale));
    Up(kOnButton);
    Seconds(press->upDuration);
    EXPECT_EQ(Scale(), Vector3(2.0f));
}

TEST_F(PressScaleTest, AButtonHiddenWhileHeldComesBackWhole) {
    Down(kOnButton);
    Frames(2);  // part of the way down
    ASSERT_NE(Scale(), Vector3(1.0f));
    press->GetObject().SetActive(false);
    EXPECT_EQ(Scale(), Vector3(1.0f));
    engine->Scripted().TouchEnd(kFinger, kOnButton);
    Frames(2);
    press->GetObject().SetActive(true);
    Seconds(press->upDuration);
    EXPECT_FALSE(press->Held());
    EXPECT_EQ(Scale(), Vector3(1.0f));
}

}  // namespace
}  // namespace ui_anim
