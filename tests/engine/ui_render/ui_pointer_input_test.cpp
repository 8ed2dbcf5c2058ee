// The pointer on a real scene: taps click buttons and flip toggles, a press let go elsewhere does
// nothing, a moved press drags a scroll view's content, hover and pressed states follow the
// pointer. Every gesture runs with the mouse and with a finger.

#include "engine/ui_render/ui_pointer_input.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_scene.h"
#include "ui_render_scene.h"

namespace ui_render_test {
namespace {

using engine::UiPointerState;
using engine::Vector2;
using ui_test::Calls;
using ui_test::Received;

// Half the canvas's reference size: one pixel is two canvas units.
constexpr int kWidth = 960;
constexpr int kHeight = 540;
constexpr int kFinger = 7;

// The JSON for an event with one listener: it calls Say on object A, which the tests read back as,
// for example, "A:Say play". The text is spliced in as it is, so it must hold no quotes or
// backslashes.
std::string Says(const std::string& what) {
    return R"([{"target": "A", "type": "UiCallRecorder", "method": "Say", "argument": ")" + what +
           R"("}])";
}

std::string ButtonSaying(const std::string& what) {
    return R"({"type": "Button", "fields": {"onClick": )" + Says(what) + "}}, " + ImageOf(1, 1, 1);
}

// In pixels: Play (50..250, 50..150), Quit (300..500, 50..150), Sound (550..750, 50..150), the
// view (50..650, 300..500) with the card (100..200, 350..450) on its strip.
std::string Menu() {
    // Rects here are in canvas units, twice the pixels the gestures use. The card sits at (100,
    // 100) on the strip, which starts at the view's corner (100, 600), so it begins at (200, 700)
    // units or (100, 350) pixels. The strip is 3000 wide in a view of 1200, which leaves 1800
    // units to scroll.
    return SceneOf({
        Element("A", "", "none", R"({"type": "UiCallRecorder"})"),
        CanvasObject("Canvas"),
        Element("Play", "Canvas", At(100, 100, 400, 200), ButtonSaying("play")),
        Element("Quit", "Canvas", At(600, 100, 400, 200), ButtonSaying("quit")),
        Element("Sound", "Canvas", At(1100, 100, 400, 200),
                R"({"type": "Toggle", "fields": {"onValueChanged": [
                    {"target": "A", "type": "UiCallRecorder", "method": "Flag"}]}}, )" +
                    ImageOf(1, 1, 1)),
        Element("View", "Canvas", At(100, 600, 1200, 400),
                R"({"type": "ScrollRect", "fields": {"content": {"ref": "Strip"}, "vertical": false,
                    "onEndDrag": )" +
                    Says("dropped") + "}}, " + ImageOf(0, 0, 0)),
        Element("Strip", "View", At(0, 0, 3000, 400)),
        Element("Card", "Strip", At(100, 100, 200, 200), ButtonSaying("card")),
    });
}

enum class Kind { Mouse, Touch };

const char* NameOf(Kind kind) {
    return kind == Kind::Mouse ? "mouse" : "touch";
}

// Each test loads the menu afresh, then drives it with gestures that each run whole frames. The
// record of calls is not part of this fixture, so tests that read it clear it first.
class UiPointerInputTest : public ui_test::UiScene {
protected:
    engine::UiLayout layout;
    void SetUp() override {
        Load(Menu());
        // One idle frame runs the components' starts and computes a first layout before any
        // gesture.
        Step();
    }

    // One frame in the engine's order: input, starts, the pointer, the per-frame calls.
    void Step() {
        world.GetTime().BeginFrame(1.0 / 60.0);
        input.BeginFrame();
        world.RunStarts();
        // The pointer finds what lies under it through this layout, so it must be computed first.
        // What the updates move afterwards shows in the layout of the next Step.
        layout.Compute(world, kWidth, kHeight);
        pointer.Update(input, layout);
        world.RunUpdates();
        world.RunLateUpdates();
        world.RunPendingDestroys();
    }

    // The mouse is moved before its button goes down, so that the press lands at the given point;
    // a touch carries its position with it. The point is remembered because lifting a finger needs
    // one too.
    void Down(Kind kind, Vector2 at) {
        if (kind == Kind::Mouse) {
            input.OnMouseMove(at);
            input.OnMouseButton(0, true);
        } else {
            input.OnTouch(kFinger, engine::TouchPhase::Began, at);
        }
        last = at;
        Step();
    }
    void MoveTo(Kind kind, Vector2 at) {
        if (kind == Kind::Mouse) {
            input.OnMouseMove(at);
        } else {
            input.OnTouch(kFinger, engine::TouchPhase::Moved, at);
        }
        last = at;
        Step();
    }
    // The mouse button is released wherever the mouse was last moved to, while a touch has to be
    // told, so it ends at the last point given to Down or MoveTo.
    void Up(Kind kind) {
        if (kind == Kind::Mouse) {
            input.OnMouseButton(0, false);
        } else {
            input.OnTouch(kFinger, engine::TouchPhase::Ended, last);
        }
        Step();
        Step();  // the lifted finger leaves the list
    }
    void Tap(Kind kind, Vector2 at) {
        Down(kind, at);
        Up(kind);
    }

    // In canvas units, so on this half-size screen a drag of 150 pixels shows as 300.
    Vector2 StripPosition() {
        return Get<engine::RectTransform>("Canvas/View/Strip").AnchoredPosition();
    }
    UiPointerState StateOf(const std::string& path) {
        return pointer.StateOf(Get<engine::Button>(path));
    }

    engine::Input input;
    engine::UiPointerInput pointer;
    Vector2 last{0.0f};
};

constexpr Kind kKinds[] = {Kind::Mouse, Kind::Touch};

TEST_F(UiPointerInputTest, ATapClicksTheButtonOnReleaseAndOnlyThen) {
    for (Kind kind : kKinds) {
        SCOPED_TRACE(NameOf(kind));
        Received().clear();
        Down(kind, {100, 100});
        EXPECT_TRUE(Received().empty()) << "a press alone clicks nothing";
        Up(kind);
        EXPECT_EQ(Received(), Calls{"A:Say play"});
        Tap(kind, {400, 60});
        // The record is not cleared between the two taps, so Play's call must still be there
        // exactly once, followed by Quit's.
        EXPECT_EQ(Received(), (Calls{"A:Say play", "A:Say quit"}));
    }
}

TEST_F(UiPointerInputTest, APressClicksOnlyWhenReleasedOverTheButtonItBeganOn) {
    struct Case {
        const char* name;
        Vector2 down;
        std::vector<Vector2> moves;
        Calls expected;
    };
    // The point (280, 200) lies on nothing: right of Play, left of Quit, above both and below the
    // view. Sliding off and back still clicks, since what counts is where the press ends. The
    // shaky tap moves by (3, 2), about 3.6 pixels, which must be too little to start a drag of the
    // scroll view.
    const Case cases[] = {
        {"released on another button", {100, 100}, {{400, 100}}, {}},
        {"released on nothing", {100, 100}, {{280, 200}}, {}},
        {"slid off and back", {100, 100}, {{280, 200}, {120, 90}}, {"A:Say play"}},
        {"began on nothing, released on a button", {280, 200}, {{100, 100}}, {}},
        {"a shaky tap on a card in the scroll view", {150, 400}, {{153, 402}}, {"A:Say card"}},
    };
    for (Kind kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(NameOf(kind)) + ": " + c.name);
            Received().clear();
            Down(kind, c.down);
            for (Vector2 at : c.moves)
                MoveTo(kind, at);
            Up(kind);
            EXPECT_EQ(Received(), c.expected);
        }
    }
}

TEST_F(UiPointerInputTest, TappingAToggleFlipsItAndRaisesTheNewState) {
    for (Kind kind : kKinds) {
        SCOPED_TRACE(NameOf(kind));
        Received().clear();
        // The state is read, not assumed. Two taps bring the toggle back to it, and the expected
        // calls are built from it: starting off, they are true and then false.
        const bool before = Get<engine::Toggle>("Canvas/Sound").IsOn();
        Tap(kind, {600, 100});
        EXPECT_EQ(Get<engine::Toggle>("Canvas/Sound").IsOn(), !before);
        Tap(kind, {600, 100});
        EXPECT_EQ(Get<engine::Toggle>("Canvas/Sound").IsOn(), before);
        EXPECT_EQ(Received(), (Calls{before ? "A:Flag false" : "A:Flag true",
                                     before ? "A:Flag true" : "A:Flag false"}));
    }
}

TEST_F(UiPointerInputTest, AMovedPressDragsTheScrollViewsContentInsteadOfClicking) {
    struct Case {
        const char* name;
        Vector2 down;
    };
    // Pressed on the view's own background, and on a card in it: the card does not click.
    const Case cases[] = {{"on the view", {400, 400}}, {"on a card", {150, 400}}};
    for (Kind kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(NameOf(kind)) + ": " + c.name);
            auto& view = Get<engine::ScrollRect>("Canvas/View");
            // The slide from the previous case may still be running, so it is stopped before the
            // strip goes back to its start; otherwise it would shift the strip during the next
            // gesture.
            view.StopMovement();
            Get<engine::RectTransform>("Canvas/View/Strip").SetAnchoredPosition({0, 0});
            Received().clear();
            Down(kind, c.down);
            // This first move is long enough to turn the press into a drag. The second goes to 150
            // pixels left of the press, not 150 further, so the strip's position below counts the
            // whole way from the point of the press.
            MoveTo(kind, c.down + Vector2(-60, 30));
            EXPECT_TRUE(view.IsDragging());
            EXPECT_EQ(pointer.Dragging(), &view);
            MoveTo(kind, c.down + Vector2(-150, 50));
            // 150 pixels left are 300 canvas units; the view does not scroll vertically.
            EXPECT_EQ(StripPosition(), Vector2(-300, 0));
            // Releasing runs two frames, and in those the content has time to slide beyond where
            // it was let go.
            Up(kind);
            // Let go while moving: the content slides on to the left.
            EXPECT_LT(StripPosition().x, -300.0f);
            EXPECT_FALSE(view.IsDragging());
            EXPECT_EQ(pointer.Dragging(), nullptr);
            // The end of the drag is the only call. A click on the card would have added "A:Say
            // card".
            EXPECT_EQ(Received(), Calls{"A:Say dropped"});
        }
    }
}

TEST_F(UiPointerInputTest, HoverFollowsTheMouseAndPressedFollowsThePressOverItsButton) {
    EXPECT_EQ(StateOf("Canvas/Play"), UiPointerState::Normal) << "the mouse has not moved yet";
    input.OnMouseMove({100, 100});
    Step();
    EXPECT_EQ(StateOf("Canvas/Play"), UiPointerState::Hovered);
    EXPECT_EQ(StateOf("Canvas/Quit"), UiPointerState::Normal);
    Down(Kind::Mouse, {100, 100});
    EXPECT_EQ(StateOf("Canvas/Play"), UiPointerState::Pressed);
    MoveTo(Kind::Mouse, {400, 100});
    EXPECT_EQ(StateOf("Canvas/Play"), UiPointerState::Normal) << "held, but off the button";
    EXPECT_EQ(StateOf("Canvas/Quit"), UiPointerState::Normal) << "held elsewhere: no hover";
    MoveTo(Kind::Mouse, {110, 100});
    EXPECT_EQ(StateOf("Canvas/Play"), UiPointerState::Pressed);
    Up(Kind::Mouse);
    EXPECT_EQ(StateOf("Canvas/Play"), UiPointerState::Hovered);

    // A finger presses but never hovers, and takes the mouse's hover away.
    Down(Kind::Touch, {400, 100});
    EXPECT_EQ(StateOf("Canvas/Quit"), UiPointerState::Pressed);
    EXPECT_EQ(StateOf("Canvas/Play"), UiPointerState::Normal);
    Up(Kind::Touch);
    EXPECT_EQ(StateOf("Canvas/Quit"), UiPointerState::Normal);
    // The mouse still stands at (110, 100), over Play, but lifting the finger does not bring its
    // hover back.
    EXPECT_EQ(StateOf("Canvas/Play"), UiPointerState::Normal);
}

TEST_F(UiPointerInputTest, AFingerClaimedByAScreenControlLeavesTheButtonsToTheOthers) {
    Received().clear();
    // The finger holding a pedal touches down on Play and is claimed before the pointer looks.
    input.OnTouch(kFinger, engine::TouchPhase::Began, {100, 100});
    // The frame is spelled out instead of using Step, because the claim has to come after
    // BeginFrame has taken up the touch and before the pointer's Update sees it.
    input.BeginFrame();
    ASSERT_TRUE(input.ClaimTouch(kFinger));
    layout.Compute(world, kWidth, kHeight);
    pointer.Update(input, layout);
    EXPECT_EQ(StateOf("Canvas/Play"), UiPointerState::Normal);

    // While it holds, a second finger taps Quit.
    input.OnTouch(kFinger + 1, engine::TouchPhase::Began, {400, 100});
    // The claimed finger is still down, yet the second one may click, because a claimed touch does
    // not count as the pointer's press. An unclaimed first finger would shut the second out.
    Step();
    input.OnTouch(kFinger + 1, engine::TouchPhase::Ended, {400, 100});
    Step();
    EXPECT_EQ(Received(), Calls{"A:Say quit"});

    // Lifting the claimed finger over Play clicks nothing.
    input.OnTouch(kFinger, engine::TouchPhase::Ended, {100, 100});
    Step();
    Step();
    EXPECT_EQ(Received(), Calls{"A:Say quit"});
}

TEST_F(UiPointerInputTest, PressesThatCannotCountClickNothing) {
    struct Case {
        const char* name;
        std::function<void()> gesture;
    };
    // The gestures work on the fixture through captured references and run one after another on
    // the same scene, so each must leave no button or finger held and put back what it changed.
    const Case cases[] = {
        {"a button that is not interactable",
         [&] {
             // Switched off for one mouse tap and one touch tap, then on again, since the closing
             // tap in the loop expects Play to click.
             Get<engine::Button>("Canvas/Play").interactable = false;
             Tap(Kind::Mouse, {100, 100});
             Tap(Kind::Touch, {100, 100});
             Get<engine::Button>("Canvas/Play").interactable = true;
         }},
        {"a canceled touch",
         [&] {
             Down(Kind::Touch, {100, 100});
             input.OnTouch(kFinger, engine::TouchPhase::Canceled, {100, 100});
             // The first frame handles the cancel and the second lets the touch leave the list, as
             // when a finger is lifted normally.
             Step();
             Step();
         }},
        {"a second finger lifted on a button while the first holds",
         [&] {
             // The first finger presses on nothing and keeps the pointer, so the second finger's
             // whole tap on Play in the meantime must go unnoticed.
             Down(Kind::Touch, {280, 200});
             input.OnTouch(kFinger + 1, engine::TouchPhase::Began, {100, 100});
             Step();
             input.OnTouch(kFinger + 1, engine::TouchPhase::Ended, {100, 100});
             Step();
             Up(Kind::Touch);
         }},
        {"a mouse press under a finger",
         [&] {
             // The finger and the mouse press arrive in the same frame. The finger, on nothing,
             // takes the pointer, so the mouse's press and release over Play click nothing.
             input.OnTouch(kFinger, engine::TouchPhase::Began, {280, 200});
             input.OnMouseMove({100, 100});
             input.OnMouseButton(0, true);
             Step();
             input.OnTouch(kFinger, engine::TouchPhase::Ended, {280, 200});
             input.OnMouseButton(0, false);
             Step();
             Step();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Received().clear();
        c.gesture();
        EXPECT_TRUE(Received().empty());
        // And the pointer still works afterwards.
        Tap(Kind::Touch, {100, 100});
        // Exactly one call shows that the gesture left no press behind that could swallow this tap
        // or add a late click.
        EXPECT_EQ(Received(), Calls{"A:Say play"});
    }
}

}  // namespace
}  // namespace ui_render_test
