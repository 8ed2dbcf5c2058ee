// Tweens: values along their curve after their delay, the completion, cancelling, a target that
// is destroyed, tweens started from a completion, and a panel that slides in and fades while the
// game's time scale is 0, run by the engine's frame loop.

#include "engine/ui/tweener.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_file.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui_scene.h"

namespace ui_test {
namespace {

using engine::Ease;
using engine::Tweener;
using engine::Vector2;
using engine::Vector3;

const char* const kPanel = R"({"objects": [
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}]},
    {"id": "panel", "name": "Panel", "parent": "canvas", "components": [
        {"type": "RectTransform"}, {"type": "CanvasGroup"}, {"type": "Image"}]}]})";

class TweenerTest : public UiScene {
protected:
    void SetUp() override { Load(kPanel); }

    engine::RectTransform& Rect() { return Get<engine::RectTransform>("Canvas/Panel"); }
    engine::CanvasGroup& Group() { return Get<engine::CanvasGroup>("Canvas/Panel"); }
    Tweener& Tweens() { return Tweener::Of(world); }

    // A float tween of the panel's group alpha that notes every value written and its completion.
    engine::TweenId TweenAlpha(float from, float to, engine::TweenSettings settings) {
        settings.onComplete = [this] { notes.push_back("done"); };
        return Tweens().Start(Group(), from, to, std::move(settings),
                              [this](engine::CanvasGroup& g, float a) {
                                  g.alpha = a;
                                  writes.push_back(a);
                              });
    }

    std::vector<float> writes;
    std::vector<std::string> notes;
};

TEST_F(TweenerTest, ValuesFollowTheCurveAfterTheDelayAndTheLastOneIsExactlyTo) {
    const engine::TweenId id =
        TweenAlpha(0.2f, 1.0f, {.duration = 1.0f, .delay = 0.5f, .ease = Ease::OutQuad});
    // The start value is written at once, so the panel waits out its delay where it begins.
    EXPECT_EQ(writes, (std::vector<float>{0.2f}));
    Tweens().Advance(0.25f);
    EXPECT_EQ(writes.size(), 1u);  // still waiting
    Tweens().Advance(0.75f);       // half way through the duration
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_NEAR(writes.back(), 0.2f + 0.8f * 0.75f, 1e-6f);
    EXPECT_TRUE(Tweens().IsPlaying(id));
    EXPECT_TRUE(notes.empty());

    Tweens().Advance(0.6f);  // past the end: lands on `to`, then completes
    EXPECT_EQ(writes.back(), 1.0f);
    EXPECT_EQ(Group().alpha, 1.0f);
    EXPECT_EQ(notes, (std::vector<std::string>{"done"}));
    EXPECT_FALSE(Tweens().IsPlaying(id));
    EXPECT_EQ(Tweens().PlayingCount(), 0u);
    Tweens().Advance(1.0f);
    EXPECT_EQ(writes.size(), 3u);
    EXPECT_EQ(notes.size(), 1u);
}

TEST_F(TweenerTest, VectorsAndColoursEaseEveryComponent) {
    engine::Image& image = Get<engine::Image>("Canvas/Panel");
    Tweens().Start(Rect(), Vector2(-100, 50), Vector2(100, -50),
                   {.duration = 2.0f, .ease = Ease::Linear},
                   [](engine::RectTransform& r, Vector2 p) { r.SetAnchoredPosition(p); });
    Tweens().Start(image, engine::Color(0, 0, 0, 0), engine::Color(1, 0.5f, 0.25f, 1),
                   {.duration = 2.0f, .ease = Ease::InQuad},
                   [](engine::Image& i, engine::Color c) { i.color = c; });
    Tweens().Start(Rect(), Vector3(1, 1, 1), Vector3(2, 3, 4),
                   {.duration = 1.0f, .ease = Ease::Linear},
                   [](engine::RectTransform& r, Vector3 s) { r.GetTransform().SetLocalScale(s); });
    EXPECT_EQ(Rect().anchoredPosition, Vector2(-100, 50));
    EXPECT_EQ(image.color, engine::Color(0, 0, 0, 0));

    Tweens().Advance(1.0f);
    EXPECT_EQ(Rect().anchoredPosition, Vector2(0, 0));
    // The transform follows the setter's SetAnchoredPosition at once.
    EXPECT_EQ(Rect().GetTransform().LocalPosition().x, 0.0f);
    EXPECT_EQ(image.color, engine::Color(0.25f, 0.125f, 0.0625f, 0.25f));
    EXPECT_EQ(Rect().GetTransform().LocalScale(), Vector3(2, 3, 4));
    EXPECT_EQ(Tweens().PlayingCount(), 2u);
}

TEST_F(TweenerTest, ACancelledTweenStopsWhereItIsAndItsIdNamesNoLaterTween) {
    const engine::TweenId id = TweenAlpha(0.0f, 1.0f, {.duration = 1.0f, .ease = Ease::Linear});
    Tweens().Advance(0.25f);
    EXPECT_TRUE(Tweens().Cancel(id));
    EXPECT_FALSE(Tweens().Cancel(id));
    Tweens().Advance(1.0f);
    EXPECT_EQ(Group().alpha, 0.25f);
    EXPECT_TRUE(notes.empty());  // cancelled, not completed

    // The next tween reuses the slot under another generation: the old id stays dead.
    const engine::TweenId next = TweenAlpha(0.5f, 1.0f, {.duration = 1.0f});
    EXPECT_EQ(next.index, id.index);
    EXPECT_NE(next, id);
    EXPECT_FALSE(Tweens().Cancel(id));
    EXPECT_TRUE(Tweens().IsPlaying(next));

    // CancelAll takes every tween of one target and leaves the others.
    engine::Image& image = Get<engine::Image>("Canvas/Panel");
    const engine::TweenId other = Tweens().Start(image, 0.0f, 1.0f, {.duration = 1.0f},
                                                 [](engine::Image& i, float a) { i.color.a = a; });
    TweenAlpha(0.0f, 1.0f, {.duration = 3.0f});
    EXPECT_EQ(Tweens().CancelAll(Group()), 2);
    EXPECT_FALSE(Tweens().IsPlaying(next));
    EXPECT_TRUE(Tweens().IsPlaying(other));
}

TEST_F(TweenerTest, ATweenEndsWithItsTargetWithoutTouchingItOrCompleting) {
    TweenAlpha(0.0f, 1.0f, {.duration = 1.0f, .delay = 0.5f});
    TweenAlpha(0.0f, 1.0f, {.duration = 1.0f});
    world.Destroy(Object("Canvas/Panel"));
    Frame();  // the destroy happens at the end of the frame
    writes.clear();
    Tweens().Advance(0.6f);
    EXPECT_TRUE(writes.empty());
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(Tweens().PlayingCount(), 0u);
}

TEST_F(TweenerTest, AZeroDurationLandsOnToAtTheFirstAdvance) {
    TweenAlpha(0.0f, 0.7f, {.duration = 0.0f});
    EXPECT_EQ(Group().alpha, 0.0f);
    Tweens().Advance(0.016f);
    EXPECT_EQ(Group().alpha, 0.7f);
    EXPECT_EQ(notes, (std::vector<std::string>{"done"}));
}

TEST_F(TweenerTest, ATweenStartedFromACompletionBeginsAtOnceAndMovesFromTheNextFrame) {
    // A fade in, then from its completion a fade out: the second writes its start at once and is
    // advanced from the next frame on, not by the frame that ended the first.
    Tweens().Start(Group(), 0.0f, 1.0f,
                   {.duration = 0.5f,
                    .ease = Ease::Linear,
                    .onComplete =
                        [this] {
                            notes.push_back("in");
                            TweenAlpha(1.0f, 0.0f, {.duration = 0.5f, .ease = Ease::Linear});
                        }},
                   [this](engine::CanvasGroup& g, float a) {
                       g.alpha = a;
                       writes.push_back(a);
                   });
    Tweens().Advance(0.5f);
    EXPECT_EQ(notes, (std::vector<std::string>{"in"}));
    EXPECT_EQ(writes, (std::vector<float>{0.0f, 1.0f, 1.0f}));  // the second's start, at once
    EXPECT_EQ(Tweens().PlayingCount(), 1u);
    Tweens().Advance(0.25f);
    EXPECT_EQ(Group().alpha, 0.5f);
    Tweens().Advance(0.25f);
    EXPECT_EQ(Group().alpha, 0.0f);
    EXPECT_EQ(notes, (std::vector<std::string>{"in", "done"}));
}

// The engine runs the tweens in its frame loop on unscaled time.
class TweenerEngineTest : public test::EngineTest {
protected:
    void Load(const char* json) {
        std::string error;
        auto data = engine::ParseTemplate(json, "panel.json", "Panel", engine->Assets(), error);
        ASSERT_TRUE(data) << error;
        ASSERT_FALSE(engine::BuildObjects(World(), *data, 0, error).empty()) << error;
    }
};

TEST_F(TweenerEngineTest, APanelSlidesInFromTheLeftAndFadesInWhileTheGameIsPaused) {
    Load(kPanel);
    auto* rect = ComponentOn<engine::RectTransform>("Canvas/Panel");
    auto* group = ComponentOn<engine::CanvasGroup>("Canvas/Panel");
    ASSERT_TRUE(rect && group);
    World().GetTime().SetTimeScale(0.0f);  // the game behind the menu is paused
    Frames(1);

    // What a panel animation does on the way in: a slide from one screen's width to the left, a
    // fade, each with its own delay and curve; the slide's end tells the menu it has arrived.
    bool arrived = false;
    Tweener& tweens = Tweener::Of(World());
    tweens.Start(*rect, Vector2(-1920, 0), Vector2(0, 0),
                 {.duration = 0.5f,
                  .delay = 0.1f,
                  .ease = Ease::OutCubic,
                  .onComplete = [&arrived] { arrived = true; }},
                 [](engine::RectTransform& r, Vector2 p) { r.SetAnchoredPosition(p); });
    tweens.Start(*group, 0.0f, 1.0f, {.duration = 0.3f, .ease = Ease::Linear},
                 [](engine::CanvasGroup& g, float a) { g.SetAlpha(a); });
    EXPECT_EQ(rect->anchoredPosition, Vector2(-1920, 0));
    EXPECT_EQ(group->alpha, 0.0f);

    Frames(6);  // 0.1 s: the fade is a third of the way, the slide's delay is over
    EXPECT_NEAR(group->alpha, 1.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(rect->anchoredPosition.x, -1920.0f, 1e-2f);
    Frames(15);  // half of the slide: OutCubic has gone 87.5% of the way
    EXPECT_NEAR(rect->anchoredPosition.x, -1920.0f * 0.125f, 0.1f);
    EXPECT_NEAR(rect->GetTransform().LocalPosition().x, rect->anchoredPosition.x, 1e-3f);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_FALSE(arrived);
    Frames(15);
    EXPECT_EQ(rect->anchoredPosition, Vector2(0, 0));
    EXPECT_TRUE(arrived);
    EXPECT_EQ(World().GetTime().GameTime(), 0.0);  // no game time passed
}

}  // namespace
}  // namespace ui_test
