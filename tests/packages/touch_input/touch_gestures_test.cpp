/*
 * Feeds scripted fingers and a scripted mouse through an engine Input and checks what
 * TouchGestures makes of them: a pinch read as the wheel, a two-finger drag read as mouse Y, and
 * Fire3 held meanwhile. Events put into the scripted backend are picked up by the next Frame(),
 * which begins the input frame and then applies the gestures, so a test sets its events, runs a
 * frame and reads the result back from the same Input. The axes answer in the frame of the
 * movement, while Fire3 follows a frame later; several expectations turn on that gap.
 */
#include "packages/touch_input/touch_gestures.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/scripted_input.h"

namespace touch_input {
namespace {

using engine::Input;
using engine::ScriptedInput;

class TouchGesturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        input.SetBackend(&scripted);
    }

    // One frame as the engine runs it: input first, then the gestures, then whoever reads.
    void Frame() {
        input.BeginFrame();
        gestures.Apply(input);
    }

    float Zoom() const { return input.GetAxis("Mouse ScrollWheel"); }
    float Tilt() const { return input.GetAxis("Mouse Y"); }
    bool Held() const { return input.GetButton("Fire3"); }

    void TwoFingersDown(glm::vec2 a, glm::vec2 b) {
        scripted.TouchBegin(1, a);
        scripted.TouchBegin(2, b);
        Frame();
    }

    // Declared before input, which is given its address in SetUp: members are destroyed in reverse
    // order, so the backend outlives the Input that points at it.
    ScriptedInput scripted;
    Input input;
    TouchGestures gestures;
};

// Gives -1, 0 or +1. A 0 comes from an exact zero, so a case that expects 0 allows no leftover
// movement on that axis, however small.
int Sign(float v) {
    return (v > 0.0f) - (v < 0.0f);
}

struct GestureCase {
    const char* name;
    glm::vec2 from0, from1;  // where the two fingers touch down
    glm::vec2 to0, to1;      // where they are one frame later
    int zoom;                // sign of "Mouse ScrollWheel" in that frame
    int tilt;                // sign of "Mouse Y"
};

TEST_F(TouchGesturesTest, PinchAndTwoFingerDragGiveTheAxesTheirSigns) {
    // Zoom follows the change in the distance between the fingers, tilt their mean vertical
    // movement, and the larger one wins. In the drag with a little pinch the distance goes from
    // 200 to 202 while both fingers rise 40, so zoom must be exactly 0; in the pinch with a little
    // drift it goes from 200 to 280 against a rise of 3, so tilt must be 0.
    const std::vector<GestureCase> cases = {
        {"fingers move apart: zoom in", {300, 300}, {500, 300}, {280, 300}, {520, 300}, +1, 0},
        {"fingers come together: zoom out", {300, 300}, {500, 300}, {320, 300}, {480, 300}, -1, 0},
        {"a vertical pinch counts too", {400, 200}, {400, 400}, {400, 180}, {400, 420}, +1, 0},
        {"both move up", {300, 300}, {500, 300}, {300, 330}, {500, 330}, 0, +1},
        {"both move down", {300, 300}, {500, 300}, {300, 280}, {500, 280}, 0, -1},
        {"a drag with a little pinch is a drag",
         {300, 300},
         {500, 300},
         {299, 340},
         {501, 340},
         0,
         +1},
        {"a pinch with a little drift is a pinch",
         {300, 300},
         {500, 300},
         {260, 303},
         {540, 303},
         +1,
         0},
        {"sideways together is neither", {300, 300}, {500, 300}, {340, 300}, {540, 300}, 0, 0},
        {"a tremble under the dead zone is neither",
         {300, 300},
         {500, 300},
         {300.3f, 300.4f},
         {500, 300.2f},
         0,
         0},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        TwoFingersDown(c.from0, c.from1);
        EXPECT_EQ(Zoom(), 0.0f) << "touching down is no movement";
        EXPECT_EQ(Tilt(), 0.0f);
        scripted.TouchMove(1, c.to0);
        scripted.TouchMove(2, c.to1);
        Frame();
        EXPECT_EQ(Sign(Zoom()), c.zoom) << Zoom();
        EXPECT_EQ(Sign(Tilt()), c.tilt) << Tilt();
        EXPECT_TRUE(Held());
        scripted.TouchEnd(1, c.to0);
        scripted.TouchEnd(2, c.to1);
        // Fire3 is still held in the frame of the lift, so further frames must pass before it is
        // let go. The cases share one fixture, and the assert stops the loop if a held button
        // would leak into the next case.
        Frame();
        Frame();
        Frame();
        ASSERT_FALSE(Held());
    }
}

TEST_F(TouchGesturesTest, TheAxesScaleWithTheSettings) {
    gestures.Settings().wheelPerPixel = 0.05f;
    gestures.Settings().mouseYPerPixel = 2.0f;
    TwoFingersDown({300, 300}, {500, 300});
    scripted.TouchMove(1, {290, 300});
    scripted.TouchMove(2, {510, 300});
    Frame();
    // The distance grows from 200 to 220 pixels, so the wheel reads 20 * 0.05 = 1.
    EXPECT_FLOAT_EQ(Zoom(), 20.0f * 0.05f);
    scripted.TouchMove(1, {290, 310});
    scripted.TouchMove(2, {510, 320});
    Frame();
    // The fingers rise by 10 and 20 pixels, a mean of 15, which gives 30. Their distance changes
    // by less than a quarter of a pixel, so this counts as a drag.
    EXPECT_FLOAT_EQ(Tilt(), 15.0f * 2.0f);
}

TEST_F(TouchGesturesTest, Fire3IsHeldWhileTwoFingersAreDownAFrameBehindThem) {
    // Each row: the fingers down during the frame, and whether Fire3 reads held in it.
    struct Step {
        std::function<void(ScriptedInput&)> fingers;
        bool held;
        bool active;
    };
    // The rows are consecutive frames of one run and depend on the fingers left down by the rows
    // before. Active() changes in the same frame as the finger count, and Fire3 shows in each row
    // what Active() was in the row before: the second finger makes row 1 active and row 2 held,
    // the third ends the gesture in row 3 and the button in row 4.
    const std::vector<Step> steps = {
        {[](ScriptedInput& s) {
             s.TouchBegin(1, {100, 100});
         },
         false, false},
        {[](ScriptedInput& s) {
             s.TouchBegin(2, {200, 100});
         },
         false, true},
        {[](ScriptedInput&) {}, true, true},
        {[](ScriptedInput& s) {
             s.TouchBegin(3, {300, 100});
         },
         true, false},  // three: no gesture
        {[](ScriptedInput&) {}, false, false},
        {[](ScriptedInput& s) {
             s.TouchEnd(3, {300, 100});
         },
         false, true},
        {[](ScriptedInput&) {}, true, true},
        {[](ScriptedInput& s) {
             s.TouchEnd(1, {100, 100});
         },
         true, false},
        {[](ScriptedInput&) {}, false, false},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        steps[i].fingers(scripted);
        Frame();
        EXPECT_EQ(Held(), steps[i].held);
        EXPECT_EQ(gestures.Active(), steps[i].active);
    }
}

TEST_F(TouchGesturesTest, WithNoFingersTheMouseDrivesAllThree) {
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        // The pointer climbs 10 pixels a frame, from 100 to 110 to 120. Frame 0 has no earlier
        // position set by the test to measure from, so tilt is checked from frame 1 on. The button
        // pressed in frame 1 is never released and must still read held in frame 2.
        scripted.PointerMove({100.0f, 100.0f + 10.0f * static_cast<float>(frame)});
        scripted.Wheel(-1.0f);
        if (frame == 1) scripted.PointerButton(2, true);
        Frame();
        EXPECT_EQ(Zoom(), -1.0f);
        if (frame > 0) {
            EXPECT_EQ(Tilt(), 10.0f);
        }
        EXPECT_EQ(Held(), frame >= 1);
    }
}

TEST_F(TouchGesturesTest, AfterTheFingersLeaveTheMouseIsBackOnceTheButtonHasLetGo) {
    scripted.PointerMove({50, 50});
    TwoFingersDown({300, 300}, {500, 300});
    // A second frame with both fingers down, since Fire3 is not yet held in the frame they touch.
    Frame();
    ASSERT_TRUE(Held());

    // The lift frame: Fire3 still reads held (it lets go a frame late), so the mouse moving
    // under the lifting finger must not tilt the camera.
    scripted.TouchEnd(1, {300, 300});
    scripted.TouchEnd(2, {500, 300});
    scripted.PointerMove({50, 90});
    scripted.Wheel(1.0f);
    Frame();
    EXPECT_TRUE(Held());
    EXPECT_EQ(Tilt(), 0.0f);
    EXPECT_EQ(Zoom(), 0.0f);

    // The 40 pixels and the wheel notch of the lift frame are dropped, not saved up: from 90 to
    // 100 the tilt reads 10 rather than 50, and the wheel 1 rather than 2.
    scripted.PointerMove({50, 100});
    scripted.Wheel(1.0f);
    Frame();
    EXPECT_FALSE(Held());
    EXPECT_EQ(Tilt(), 10.0f);
    EXPECT_EQ(Zoom(), 1.0f);
}

TEST_F(TouchGesturesTest, OneFingerLeavesTheAxesAndOtherOverridesAlone) {
    // A script holds "Mouse Y"; a finger on the screen (steering, a button) is not a gesture.
    input.SetAxisValue("Mouse Y", 3.0f);
    // The finger slides 100 pixels up, yet the scripted 3 must survive both frames: with no
    // gesture under way, Apply may neither write the axis nor clear a value that someone else set.
    scripted.TouchBegin(1, {100, 100});
    Frame();
    scripted.TouchMove(1, {100, 200});
    Frame();
    EXPECT_EQ(Tilt(), 3.0f);
    EXPECT_FALSE(Held());
}

TEST_F(TouchGesturesTest, FingersOnTheScreenControlsAreNotPartOfAGesture) {
    // One finger holds a pedal; two others pinch.
    scripted.TouchBegin(9, {1800, 100});
    // Frame() is spelled out here because the claim has to come between its two halves: after
    // BeginFrame has taken in the new touch, and before Apply counts the fingers. The claim is
    // made once and must hold in the later frames too.
    input.BeginFrame();
    ASSERT_TRUE(input.ClaimTouch(9));
    gestures.Apply(input);
    scripted.TouchBegin(1, {300, 300});
    Frame();
    EXPECT_FALSE(gestures.Active()) << "the pedal's finger and one more are not two";
    scripted.TouchBegin(2, {500, 300});
    Frame();
    EXPECT_TRUE(gestures.Active());
    scripted.TouchMove(1, {280, 300});
    scripted.TouchMove(2, {520, 300});
    scripted.TouchMove(9, {1800, 400});  // the pedal's finger slides up: no tilt
    Frame();
    EXPECT_GT(Zoom(), 0.0f);
    EXPECT_EQ(Tilt(), 0.0f);
}

TEST_F(TouchGesturesTest, ReleaseHandsEverythingBackAtOnce) {
    scripted.PointerMove({10, 10});
    TwoFingersDown({300, 300}, {500, 300});
    Frame();
    ASSERT_TRUE(Held());
    // Unlike lifting the fingers, this leaves no late frame: both fingers are still down, yet the
    // next input frame already reads Fire3 as up and the mouse's own 20 pixels, from 10 to 30.
    gestures.Release(input);
    scripted.PointerMove({10, 30});
    input.BeginFrame();  // the gestures are off: no Apply
    EXPECT_FALSE(Held());
    EXPECT_EQ(Tilt(), 20.0f);
}

}  // namespace
}  // namespace touch_input
