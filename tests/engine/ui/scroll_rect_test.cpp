// Scroll views: drag events, dragging the content, the slide after the finger lifts, and the
// limits of each movement type.

#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "ui_scene.h"

namespace ui_test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A canvas whose pivot sits at (960, 540), a view "Canvas/View" and its content strip
// "Canvas/View/Strip" with one picture at x 400 in it. `fields` are added to the ScrollRect's.
std::string ScrollScene(const std::string& fields = "") {
    return R"({"objects": [
        {"id": "a", "name": "A", "components": [{"type": "UiCallRecorder"}]},
        {"id": "canvas", "name": "Canvas", "components": [
            {"type": "Canvas"}, {"type": "RectTransform", "fields": {"anchoredPosition": [960, 540]}}]},
        {"id": "view", "name": "View", "parent": "canvas", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [1000, 300]}},
            {"type": "ScrollRect", "fields": {)" +
           fields + R"(
                "content": {"ref": "strip"},
                "onBeginDrag": [{"target": "a", "type": "UiCallRecorder", "method": "Say", "argument": "begin"}],
                "onEndDrag": [{"target": "a", "type": "UiCallRecorder", "method": "Say", "argument": "end"}]}}]},
        {"id": "strip", "name": "Strip", "parent": "view", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [3000, 300]}}]},
        {"id": "picture", "name": "Picture", "parent": "strip", "components": [
            {"type": "RectTransform", "fields": {"anchoredPosition": [400, 0]}}]}]})";
}

class ScrollRectTest : public UiScene {
protected:
    void SetUp() override {
        Load(ScrollScene());
        world.RunStarts();
    }
    engine::ScrollRect& View() { return Get<engine::ScrollRect>("Canvas/View"); }
    engine::Vector2 StripPosition() {
        return Get<engine::RectTransform>("Canvas/View/Strip").AnchoredPosition();
    }
    // One frame in which the finger is put down, moved by `delta` and lifted.
    void Flick(engine::Vector2 delta) {
        world.GetTime().BeginFrame(kFrame);
        world.RunStarts();
        ASSERT_TRUE(View().BeginDrag());
        ASSERT_TRUE(View().DragBy(delta));
        ASSERT_TRUE(View().EndDrag());
        world.RunUpdates();
    }
};

TEST_F(ScrollRectTest, BeginAndEndDragAreRaisedOncePerDrag) {
    engine::ScrollRect& view = View();
    EXPECT_FALSE(view.EndDrag());  // no drag under way
    EXPECT_TRUE(view.BeginDrag());
    EXPECT_FALSE(view.BeginDrag());  // already dragging
    EXPECT_TRUE(view.IsDragging());
    EXPECT_TRUE(view.EndDrag());
    EXPECT_FALSE(view.EndDrag());
    EXPECT_FALSE(view.IsDragging());

    // Switched off mid-drag, the view forgets the drag without raising its end.
    ASSERT_TRUE(view.BeginDrag());
    view.GetObject().SetActive(false);
    EXPECT_FALSE(view.IsDragging());
    EXPECT_FALSE(view.BeginDrag());  // an inactive view takes no drags
    view.GetObject().SetActive(true);
    EXPECT_FALSE(view.EndDrag());

    EXPECT_EQ(Received(), (Calls{"A:Say begin", "A:Say end", "A:Say begin"}));
}

TEST_F(ScrollRectTest, DragMovesTheContentAlongTheAllowedAxesAndRecordsTheSpeed) {
    struct Case {
        bool horizontal, vertical;
        engine::Vector2 moved;
    };
    const Case cases[] = {
        {true, true, {-60, 80}},
        {true, false, {-60, 0}},
        {false, true, {0, 80}},
        {false, false, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "horizontal " << c.horizontal << ", vertical " << c.vertical);
        engine::ScrollRect& view = View();
        auto& strip = Get<engine::RectTransform>("Canvas/View/Strip");
        strip.SetAnchoredPosition({0, 0});
        view.horizontal = c.horizontal;
        view.vertical = c.vertical;
        const float pictureX =
            Get<engine::RectTransform>("Canvas/View/Strip/Picture").WorldPosition().x;

        world.GetTime().BeginFrame(kFrame);
        ASSERT_TRUE(view.BeginDrag());
        // Two moves in one frame: the speed is that of the frame's whole movement.
        EXPECT_TRUE(view.DragBy({-30, 40}));
        EXPECT_TRUE(view.DragBy({-30, 40}));
        EXPECT_EQ(strip.AnchoredPosition(), c.moved);
        EXPECT_FLOAT_EQ(view.Velocity().x, c.moved.x * 60.0f);
        EXPECT_FLOAT_EQ(view.Velocity().y, c.moved.y * 60.0f);
        // The pictures in the content move with it in the world.
        EXPECT_FLOAT_EQ(Get<engine::RectTransform>("Canvas/View/Strip/Picture").WorldPosition().x,
                        pictureX + c.moved.x);
        view.StopMovement();
        ASSERT_TRUE(view.EndDrag());
    }
    EXPECT_FALSE(View().DragBy({10, 10}));  // outside a drag
    EXPECT_EQ(StripPosition(), engine::Vector2(0, 0));
}

TEST_F(ScrollRectTest, TheSlideLosesTheRateOfItsSpeedPerSecondUntilItStops) {
    Flick({-30, 0});
    EXPECT_FLOAT_EQ(View().Velocity().x, -1800.0f);
    // In the frame of the lift the finger moved the content; the slide starts after it.
    EXPECT_EQ(StripPosition().x, -30.0f);

    float lastStep = INFINITY;
    float x = StripPosition().x;
    for (int frame = 0; frame < 60; ++frame) {
        Frame(kFrame);
        const float step = x - StripPosition().x;
        EXPECT_GT(step, 0.0f) << "frame " << frame;
        EXPECT_LT(step, lastStep) << "frame " << frame;
        lastStep = step;
        x = StripPosition().x;
    }
    // After one second 13.5% of the speed is left, and the content went further than it would
    // have at that remaining speed but not as far as at the starting one.
    EXPECT_NEAR(View().Velocity().x, -1800.0f * 0.135f, 0.5f);
    EXPECT_EQ(View().Velocity().y, 0.0f);
    const float travelled = -30.0f - x;
    EXPECT_GT(travelled, 1800.0f * 0.135f);
    EXPECT_LT(travelled, 1800.0f);

    for (int frame = 0; frame < 5 * 60; ++frame)
        Frame(kFrame);
    EXPECT_EQ(View().Velocity(), engine::Vector2(0, 0));
    const engine::Vector2 stopped = StripPosition();
    Frame(kFrame);
    EXPECT_EQ(StripPosition(), stopped);
    EXPECT_EQ(StripPosition().y, 0.0f);
}

TEST_F(ScrollRectTest, TheSlideRunsOnUnscaledTime) {
    world.GetTime().SetTimeScale(0.0f);  // the game is paused
    Flick({-30, 0});
    Frame(kFrame);
    EXPECT_LT(StripPosition().x, -30.0f);
}

TEST_F(ScrollRectTest, OnlyAMovingFingerLeavesASlideBehind) {
    struct Case {
        const char* name;
        bool inertia;
        int stillFrames;  // frames between the last move and the lift
        bool slides;
    };
    const Case cases[] = {
        {"lifted while moving", true, 0, true},
        {"lift reported the frame after", true, 1, true},
        {"held still before lifting", true, 2, false},
        {"no inertia", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ScrollRect& view = View();
        view.inertia = c.inertia;
        world.GetTime().BeginFrame(kFrame);
        ASSERT_TRUE(view.BeginDrag());
        ASSERT_TRUE(view.DragBy({-30, 0}));
        for (int i = 0; i < c.stillFrames; ++i)
            Frame(kFrame);
        ASSERT_TRUE(view.EndDrag());
        const float lifted = StripPosition().x;
        for (int i = 0; i < 10; ++i)
            Frame(kFrame);
        EXPECT_EQ(StripPosition().x < lifted, c.slides);
        EXPECT_EQ(view.Velocity().x != 0.0f, c.slides);
        view.StopMovement();
    }
}

// The view holds its 3000-unit strip within x -1000..1000 (its edges on the view's) and, the two
// being as tall, at y 0.
class ScrollLimitsTest : public UiScene {
protected:
    void Load(const std::string& fields) {
        UiScene::Load(ScrollScene(fields));
        world.RunStarts();
    }
    engine::ScrollRect& View() { return Get<engine::ScrollRect>("Canvas/View"); }
    engine::RectTransform& Strip() { return Get<engine::RectTransform>("Canvas/View/Strip"); }
    // A drag of `delta` in one frame, from the strip at `from`, without a slide after it.
    void DragFrom(engine::Vector2 from, engine::Vector2 delta) {
        Strip().SetAnchoredPosition(from);
        world.GetTime().BeginFrame(kFrame);
        ASSERT_TRUE(View().BeginDrag());
        ASSERT_TRUE(View().DragBy(delta));
    }
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i)
            Frame(kFrame);
    }
};

TEST_F(ScrollLimitsTest, EachMovementTypeHoldsTheContentAtItsLimitsItsOwnWay) {
    // 300 past the left limit, and 50 down on an axis with no room at all.
    const float elastic = -1000.0f - (1.0f - 1.0f / (300.0f * 0.55f / 1000.0f + 1.0f)) * 1000.0f;
    struct Case {
        const char* name;
        int type;
        float draggedX;  // where the strip shows while the finger is 300 past the limit
        float draggedY;
        float restX;  // where it rests once let go
    };
    const Case cases[] = {
        {"unrestricted", 0, -1300.0f, -50.0f, -1300.0f},
        {"elastic", 1, elastic, -(1.0f - 1.0f / (50.0f * 0.55f / 300.0f + 1.0f)) * 300.0f,
         -1000.0f},
        {"clamped", 2, -1000.0f, 0.0f, -1000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Received().clear();
        Load(fmt::format(R"("movementType": {}, "inertia": false,)", c.type));
        DragFrom({-200, 0}, {-1100, -50});
        EXPECT_NEAR(Strip().anchoredPosition.x, c.draggedX, 1e-2f);
        EXPECT_NEAR(Strip().anchoredPosition.y, c.draggedY, 1e-2f);
        ASSERT_TRUE(View().EndDrag());
        Seconds(1.0f);
        EXPECT_EQ(Strip().anchoredPosition.x, c.restX);
        EXPECT_EQ(Strip().anchoredPosition.y, c.type == 0 ? -50.0f : 0.0f);
        EXPECT_EQ(View().Velocity(), engine::Vector2(0, 0));
        world.DestroyImmediate(Object("Canvas"));
        world.DestroyImmediate(Object("A"));
    }
}

TEST_F(ScrollLimitsTest, ElasticContentSpringsBackInElasticitySecondsAndCanBeCaughtOnTheWay) {
    Load(R"("movementType": 1, "elasticity": 0.2, "inertia": false, "vertical": false,)");
    DragFrom({-900, 0}, {-400, 0});
    const float stretched = Strip().anchoredPosition.x;
    ASSERT_LT(stretched, -1000.0f);
    ASSERT_TRUE(View().EndDrag());
    float last = stretched;
    for (int frame = 1; frame < 12; ++frame) {  // 0.2 s is 12 frames at 60 a second
        Frame(kFrame);
        const float x = Strip().anchoredPosition.x;
        EXPECT_GT(x, last) << "frame " << frame;
        EXPECT_LT(x, -1000.0f) << "frame " << frame;
        last = x;
    }
    Frame(kFrame);
    EXPECT_EQ(Strip().anchoredPosition.x, -1000.0f);

    // Caught half way back, the strip stays under the finger: no jump.
    DragFrom({-900, 0}, {-400, 0});
    ASSERT_TRUE(View().EndDrag());
    for (int frame = 0; frame < 6; ++frame)
        Frame(kFrame);
    const float caught = Strip().anchoredPosition.x;
    world.GetTime().BeginFrame(kFrame);
    ASSERT_TRUE(View().BeginDrag());
    ASSERT_TRUE(View().DragBy({0, 0}));
    EXPECT_NEAR(Strip().anchoredPosition.x, caught, 1e-2f);
    ASSERT_TRUE(View().EndDrag());
}

TEST_F(ScrollLimitsTest, ASlideStopsAtAClampedLimitAndRunsPastAnElasticOneAndBack) {
    struct Case {
        const char* name;
        int type;
        bool overshoots;
    };
    const Case cases[] = {{"clamped", 2, false}, {"elastic", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(fmt::format(R"("movementType": {}, "vertical": false,)", c.type));
        DragFrom({-800, 0}, {-40, 0});  // 2400 units a second towards the left limit
        ASSERT_TRUE(View().EndDrag());
        float furthest = 0.0f;
        for (int frame = 0; frame < 120; ++frame) {
            Frame(kFrame);
            furthest = std::min(furthest, Strip().anchoredPosition.x);
        }
        EXPECT_EQ(furthest < -1000.0f, c.overshoots);
        EXPECT_EQ(Strip().anchoredPosition.x, -1000.0f);
        EXPECT_EQ(View().Velocity().x, 0.0f);
        world.DestroyImmediate(Object("Canvas"));
        world.DestroyImmediate(Object("A"));
    }
}

TEST_F(ScrollLimitsTest, ContentSmallerThanTheViewSitsWhereItsPivotSays) {
    Load(R"("movementType": 2, "inertia": false,)");
    Strip().sizeDelta = {600, 300};
    struct Case {
        float pivotX;
        float restX;  // the view spans -500..500 around its pivot
    };
    for (const Case& c : {Case{0.0f, -500.0f}, Case{0.5f, 0.0f}, Case{1.0f, 500.0f}}) {
        SCOPED_TRACE(c.pivotX);
        Strip().pivot = {c.pivotX, 0.5f};
        DragFrom({100, 0}, {250, 0});
        ASSERT_TRUE(View().EndDrag());
        EXPECT_EQ(Strip().anchoredPosition.x, c.restX);
    }
}

}  // namespace
}  // namespace ui_test
