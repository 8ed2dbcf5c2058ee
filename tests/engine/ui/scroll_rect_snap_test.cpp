// A scroll view that comes to rest on its children (a carousel): after a drag that ends between
// two of them, after a slide, while the game is paused, by SnapTo and by stepping, within limits,
// and by name from buttons and the automation.

#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "ui_scene.h"

namespace ui_test {
namespace {

using engine::Vector2;

constexpr double kFrame = 1.0 / 60.0;

// A view 1000 wide, its strip arranged by a row: five cards 200 wide with 20 between them, and
// padding of 400 at both ends so that the first and the last can be centred too. With the strip's
// left edge on the view's at anchored x 0, card i is centred at x = -220 i. The limits are
// -880..0. `view` and `row` are added to the ScrollRect's and the row's fields.
std::string Carousel(const std::string& view,
                     const std::string& row = R"("paddingLeft": 400, "paddingRight": 400)") {
    std::string cards;
    for (int i = 0; i < 5; ++i) {
        cards += fmt::format(R"(,
        {{"id": "card{0}", "name": "Card{0}", "parent": "strip", "components": [
            {{"type": "RectTransform", "fields": {{"sizeDelta": [200, 300]}}}}]}})",
                             i);
    }
    return R"({"objects": [
        {"id": "a", "name": "A", "components": [{"type": "UiCallRecorder"}]},
        {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}]},
        {"id": "view", "name": "View", "parent": "canvas", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [1000, 300]}},
            {"type": "ScrollRect", "fields": {"content": {"ref": "strip"}, "vertical": false,
                "snapToChildren": true, "snapDuration": 0.2, "snapEase": 5, )" +
           view + R"(
                "onSnapped": [{"target": "a", "type": "UiCallRecorder", "method": "Say", "argument": "rest"}]}}]},
        {"id": "strip", "name": "Strip", "parent": "view", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
                "pivot": [0, 0.5], "sizeDelta": [100, 300]}},
            {"type": "HorizontalLayoutGroup", "fields": {"spacing": 20, "fitToChildren": true, )" +
           row + R"(}}]},
        {"id": "next", "name": "Next", "parent": "canvas", "components": [
            {"type": "RectTransform"}, {"type": "Button", "fields": {"onClick": [
                {"target": "view", "type": "ScrollRect", "method": "SnapNext"}]}}]},
        {"id": "third", "name": "Third", "parent": "canvas", "components": [
            {"type": "RectTransform"}, {"type": "Button", "fields": {"onClick": [
                {"target": "view", "type": "ScrollRect", "method": "SnapTo", "argument": 2}]}}]})" +
           cards + "]}";
}

class ScrollSnapTest : public UiScene {
protected:
    void Open(const std::string& view,
              const std::string& row = R"("paddingLeft": 400, "paddingRight": 400)") {
        Load(Carousel(view, row));
        Step();
    }
    // A frame as the engine runs it: updates, then the layout groups before the picture.
    void Step() {
        Frame(kFrame);
        engine::ArrangeLayoutGroups(world);
    }
    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i)
            Step();
    }
    // A drag from x `from` by `delta` in one frame, let go in the next.
    void Drag(float from, float delta) {
        Strip().SetAnchoredPosition({from, 0});
        world.GetTime().BeginFrame(kFrame);
        ASSERT_TRUE(View().BeginDrag());
        ASSERT_TRUE(View().DragBy({delta, 0}));
        ASSERT_TRUE(View().EndDrag());
    }
    engine::ScrollRect& View() { return Get<engine::ScrollRect>("Canvas/View"); }
    engine::RectTransform& Strip() { return Get<engine::RectTransform>("Canvas/View/Strip"); }
    float X() { return Strip().anchoredPosition.x; }
};

TEST_F(ScrollSnapTest, ADragEndingBetweenTwoCardsSettlesOnTheNearerOverTheDurationAlongTheEase) {
    struct Case {
        const char* name;
        float from, delta;
        int card;
    };
    const Case cases[] = {
        {"nearer the second", -100, -200, 1},  // at -300: 80 from card 1, 140 from card 2
        {"nearer the third", -100, -240, 2},   // at -340: 120 from card 1, 100 from card 2
        {"back towards the first", -150, 60, 0},
    };
    Open(R"("inertia": false,)");
    EXPECT_EQ(Strip().Size().x, 1880.0f);  // the row fits its cards and padding
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Received().clear();
        Drag(c.from, c.delta);
        const float let = X();
        const float target = -220.0f * static_cast<float>(c.card);
        Seconds(0.1);
        EXPECT_TRUE(View().IsSnapping());
        EXPECT_EQ(View().SnapTarget(), c.card);
        // OutCubic: half the time covers 87.5% of the way.
        EXPECT_NEAR(X(), let + (target - let) * 0.875f, 0.01f);
        EXPECT_TRUE(Received().empty());
        Seconds(0.1);
        EXPECT_NEAR(X(), target, 1e-3f);
        EXPECT_FALSE(View().IsSnapping());
        EXPECT_EQ(View().snappedIndex, c.card);
        EXPECT_EQ(Received(), Calls{"A:Say rest"});
        Seconds(0.5);
        EXPECT_NEAR(X(), target, 1e-3f);
        EXPECT_EQ(Received().size(), 1u);
    }
}

TEST_F(ScrollSnapTest, AFlungStripSettlesOnlyOnceItHasSlowedAndOnTheCardNearestWhereItIsThen) {
    Open(R"("snapSpeed": 200,)");
    Drag(-300, -10);  // 600 units a second
    Step();
    EXPECT_FALSE(View().IsSnapping());
    EXPECT_LT(View().Velocity().x, -200.0f);
    // The slide runs about 200 further before it is slower than 200 a second: card 2 at -440.
    Seconds(2.0);
    EXPECT_EQ(View().snappedIndex, 2);
    EXPECT_NEAR(X(), -440.0f, 1e-3f);
    EXPECT_EQ(Received(), Calls{"A:Say rest"});

    // Flung hard past the end of an elastic view, it comes back to the last card.
    View().movementType = engine::ScrollRect::MovementType::Elastic;
    Drag(-700, -60);  // 3600 units a second
    Seconds(3.0);
    EXPECT_EQ(View().snappedIndex, 4);
    EXPECT_NEAR(X(), -880.0f, 1e-3f);
}

TEST_F(ScrollSnapTest, SnappingPlaysWhileTheGameIsPaused) {
    Open(R"("inertia": false,)");
    world.GetTime().SetTimeScale(0.0f);
    const double gameTime = world.GetTime().GameTime();
    Drag(-500, -200);
    Seconds(0.3);
    EXPECT_EQ(View().snappedIndex, 3);
    EXPECT_NEAR(X(), -660.0f, 1e-3f);
    View().SnapPrevious();
    Seconds(0.3);
    EXPECT_NEAR(X(), -440.0f, 1e-3f);
    EXPECT_EQ(world.GetTime().GameTime(), gameTime);
}

TEST_F(ScrollSnapTest, SnapToAndStepsByNameFromButtonsAndTheAutomation) {
    Open("");
    struct Case {
        const char* name;
        std::function<void()> ask;
        int card;
        int rests;  // onSnapped raised this many times
    };
    const Case cases[] = {
        {"a button's SnapTo(2)", [&] { Get<engine::Button>("Canvas/Third").Click(); }, 2, 1},
        {"a button's SnapNext", [&] { Get<engine::Button>("Canvas/Next").Click(); }, 3, 1},
        {"SnapNext twice in a row steps from where it is heading",
         [&] {
             View().SnapNext();
             View().SnapNext();
         },
         4, 1},
        {"SnapNext at the end stays put", [&] { View().SnapNext(); }, 4, 0},
        {"SnapPrevious", [&] { View().SnapPrevious(); }, 3, 1},
        {"snappedIndex written, as the automation's set does",
         [&] {
             std::string error;
             ASSERT_TRUE(View().Type()->FindField("snappedIndex")->fromText(&View(), "1", error));
         },
         1, 1},
        {"an index past the end: the last card", [&] { View().SnapTo(9); }, 4, 1},
        {"a negative index: the first card", [&] { View().SnapTo(-2); }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Received().clear();
        c.ask();
        Seconds(0.3);
        EXPECT_EQ(View().snappedIndex, c.card);
        EXPECT_NEAR(X(), -220.0f * static_cast<float>(c.card), 1e-3f);
        EXPECT_EQ(Received().size(), static_cast<std::size_t>(c.rests));
    }
    EXPECT_EQ(
        engine::Log::Count("\"Canvas/View\": ScrollRect.SnapTo(9): its content has 5 children; "
                           "settling on 4"),
        1);
}

TEST_F(ScrollSnapTest, AFingerThatGrabsTheViewStopsTheSettlingAndSnapToWaitsForNoFinger) {
    Open("");
    View().SnapTo(3);
    Seconds(0.1);
    ASSERT_TRUE(View().IsSnapping());
    world.GetTime().BeginFrame(kFrame);
    ASSERT_TRUE(View().BeginDrag());
    EXPECT_FALSE(View().IsSnapping());
    const float held = X();
    View().SnapTo(0);  // ignored: the finger holds the content, and so is a written index
    View().snappedIndex = 1;
    Seconds(0.5);
    EXPECT_EQ(X(), held);
    EXPECT_EQ(View().snappedIndex, -1);  // still where it rests: nowhere yet
    ASSERT_TRUE(View().EndDrag());
    Seconds(0.5);
    EXPECT_NE(View().snappedIndex, -1);
}

TEST_F(ScrollSnapTest, WithinLimitsAnEndCardComesAsNearAsTheyAllow) {
    // No padding: the strip is 1080 wide, its limits -80..0, and card 0 can never be centred.
    Open(R"("movementType": 2, "inertia": false,)", R"("paddingLeft": 0)");
    View().SnapTo(0);
    Seconds(0.3);
    EXPECT_EQ(View().snappedIndex, 0);
    EXPECT_NEAR(X(), 0.0f, 1e-3f);
    View().SnapTo(4);
    Seconds(0.3);
    EXPECT_NEAR(X(), -80.0f, 1e-3f);
    // Dragged past the start of an elastic view and let go, it springs back first and then
    // settles on the card nearest the middle there: card 2, at -40 (settling at the far end of
    // the stretch would have taken card 0 or 1), however fast a slide may be to give way.
    View().movementType = engine::ScrollRect::MovementType::Elastic;
    View().snapSpeed = 1e6f;
    Drag(0, 300);
    Seconds(1.0);
    EXPECT_NEAR(X(), -40.0f, 1e-3f);
    EXPECT_EQ(View().snappedIndex, 2);
}

}  // namespace
}  // namespace ui_test
