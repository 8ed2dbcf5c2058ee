/*
 * Plays UIAnimation's in and out animations on a panel and a button inside it, and checks where
 * they start, what they look like on the way, and that they end in the resting look. Each test
 * sets the public fields, calls PlayIn or PlayOut, or toggles the object, then steps the engine
 * with Seconds(). The flag passed to the play calls decides whether the children's own animations
 * run along. Seconds() runs one frame more than asked, so the checks keep clear of the exact end
 * times.
 */
#include "packages/ui_anim/ui_animation.h"

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace ui_anim {
namespace {

using engine::Vector2;

// A 1000 × 600 screen with a 200 × 100 panel at (50, 20) in it, and a button in the panel.
class UIAnimationTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const int scene = World().ActiveSceneId();
        engine::SceneObject& screen = World().CreateObject("Screen", scene);
        screen.AddComponent<engine::Canvas>().referenceResolution = {1000.0f, 600.0f};
        screen.AddComponent<engine::RectTransform>().sizeDelta = {1000.0f, 600.0f};
        panel = &Element("Panel", screen, {50.0f, 20.0f}, {200.0f, 100.0f});
        button = &Element("Button", panel->GetObject(), {0.0f, -20.0f}, {80.0f, 40.0f});
    }

    UIAnimation& Element(const char* name, engine::SceneObject& parent, Vector2 at, Vector2 size) {
        // The rect gets its place and size before UIAnimation is added, so the animation never
        // sees the element anywhere but at rest. No CanvasGroup is added here; the helpers below
        // cope with its absence.
        engine::SceneObject& o =
            World().CreateObject(name, World().ActiveSceneId(), &parent.transform);
        auto& rect = o.AddComponent<engine::RectTransform>();
        rect.SetAnchoredPosition(at);
        rect.sizeDelta = size;
        return o.AddComponent<UIAnimation>();
    }

    static Vector2 At(const UIAnimation& a) {
        return a.GetComponent<engine::RectTransform>()->AnchoredPosition();
    }
    // An element without a CanvasGroup counts as opaque and, in TakesTaps, as open to taps. Both
    // look at the element's own group and ignore those of its parents.
    static float Alpha(const UIAnimation& a) {
        const engine::CanvasGroup* group = a.GetComponent<engine::CanvasGroup>();
        return group ? group->alpha : 1.0f;
    }
    static bool TakesTaps(const UIAnimation& a) {
        const engine::CanvasGroup* group = a.GetComponent<engine::CanvasGroup>();
        return !group || (group->interactable && group->blocksRaycasts);
    }
    // Frames of 1/60 s covering `seconds`, and one more.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f) + 1); }

    UIAnimation* panel = nullptr;
    UIAnimation* button = nullptr;
};

struct SlideCase {
    const char* name;
    SlideEdge edge;
    Vector2 start;  // where the panel (resting at 50, 20) starts: outside the screen by its size
};

// Its name is the name the test goes by (CTest shows it in place of the index).
void PrintTo(const SlideCase& c, std::ostream* out) {
    *out << c.name;
}

// Adds GetParam() to the same fixture, so the slide cases start from the same panel at (50, 20) as
// the plain tests.
class UIAnimationSlideTest : public UIAnimationTest,
                             public ::testing::WithParamInterface<SlideCase> {};

TEST_P(UIAnimationSlideTest, AnInAnimationStartsJustOutsideTheParentAndEndsAtRest) {
    panel->slideFrom = GetParam().edge;
    panel->inDuration = 0.5f;
    panel->PlayIn(false);
    // Read before any frame has run: PlayIn must put the panel at its start at once, or it would
    // show for a frame at rest.
    EXPECT_NEAR(At(*panel).x, GetParam().start.x, 0.01f);
    EXPECT_NEAR(At(*panel).y, GetParam().start.y, 0.01f);
    EXPECT_EQ(Alpha(*panel), 0.0f) << "it fades in too";
    Seconds(0.25f);
    EXPECT_TRUE(panel->IsAnimating());
    EXPECT_GT(Alpha(*panel), 0.0f);
    EXPECT_LT(Alpha(*panel), 1.0f);
    // 16 frames have run and 19 more follow, 35 in all or about 0.58 s, which is past the 0.5 s
    // duration.
    Seconds(0.3f);
    EXPECT_FALSE(panel->IsAnimating());
    EXPECT_EQ(At(*panel), Vector2(50.0f, 20.0f));
    EXPECT_EQ(Alpha(*panel), 1.0f);
}

// The way in is the parent's size plus the panel's own along the slide: 1000 + 200 = 1200 across
// and 600 + 100 = 700 up or down, added to the resting position. Y grows upwards, so the top case
// adds 700 and the bottom one subtracts it.
INSTANTIATE_TEST_SUITE_P(
    Edges, UIAnimationSlideTest,
    ::testing::Values(SlideCase{"FromTheLeft", SlideEdge::Left, {50.0f - 1200.0f, 20.0f}},
                      SlideCase{"FromTheRight", SlideEdge::Right, {50.0f + 1200.0f, 20.0f}},
                      SlideCase{"FromTheTop", SlideEdge::Top, {50.0f, 20.0f + 700.0f}},
                      SlideCase{"FromTheBottom", SlideEdge::Bottom, {50.0f, 20.0f - 700.0f}},
                      SlideCase{"InPlace", SlideEdge::None, {50.0f, 20.0f}}));

TEST_F(UIAnimationTest, AGivenSlideDistanceAndAScaleAreWhereItStarts) {
    panel->slideFrom = SlideEdge::Right;
    panel->slideDistance = 300.0f;
    panel->fromScale = 0.5f;
    panel->fade = false;
    panel->PlayIn(false);
    // A distance that is set replaces the one worked out from the sizes: 50 + 300 = 350.
    EXPECT_EQ(At(*panel), Vector2(350.0f, 20.0f));
    EXPECT_EQ(panel->GetTransform().LocalScale(), engine::Vector3(0.5f));
    EXPECT_EQ(Alpha(*panel), 1.0f) << "without fade it stays opaque";
    Seconds(0.3f);
    EXPECT_EQ(panel->GetTransform().LocalScale(), engine::Vector3(1.0f));
}

TEST_F(UIAnimationTest, AnOutAnimationTakesNoTapsAndThenHidesTheElementAtRest) {
    panel->slideFrom = SlideEdge::Left;
    panel->fromScale = 0.2f;
    panel->outDelay = 0.1f;
    panel->outDuration = 0.4f;
    // Delay and duration add up to 0.5 s. The first check falls at about 0.32 s, with the panel
    // under way, and the second at about 0.58 s, with it hidden. Taps are refused from the call
    // itself, even during the delay.
    panel->PlayOut(false);
    EXPECT_FALSE(panel->IsShown()) << "leaving is not shown";
    EXPECT_FALSE(TakesTaps(*panel)) << "nothing in a leaving panel is pressed";
    Seconds(0.3f);
    EXPECT_TRUE(panel->GetObject().ActiveSelf()) << "still on its way";
    EXPECT_LT(At(*panel).x, 50.0f);
    Seconds(0.25f);
    EXPECT_FALSE(panel->GetObject().ActiveSelf());
    EXPECT_EQ(At(*panel), Vector2(50.0f, 20.0f)) << "hidden in its resting look";
    EXPECT_EQ(panel->GetTransform().LocalScale(), engine::Vector3(1.0f));
    EXPECT_EQ(Alpha(*panel), 1.0f);

    // The panel is inactive by now, so PlayIn has to activate it as well as start it from the left
    // edge again.
    panel->PlayIn(false);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(TakesTaps(*panel)) << "coming in it takes taps again";
    EXPECT_TRUE(panel->GetObject().ActiveSelf());
    EXPECT_NEAR(At(*panel).x, 50.0f - 1200.0f, 0.01f);
}

TEST_F(UIAnimationTest, ItPlaysWhileTheGameIsPaused) {
    // With the time scale at 0 scaled time stands still, so the panel gets hidden only if the
    // animation runs on unscaled time.
    World().GetTime().SetTimeScale(0.0f);
    panel->PlayOut(false);
    Seconds(0.25f);
    EXPECT_FALSE(panel->GetObject().ActiveSelf());
}

TEST_F(UIAnimationTest, OutOnAHiddenElementDoesNothing) {
    panel->GetObject().SetActive(false);
    panel->PlayOut(true);
    EXPECT_FALSE(panel->IsAnimating());
    EXPECT_FALSE(panel->GetObject().ActiveSelf());
    Seconds(0.5f);
    EXPECT_FALSE(panel->GetObject().ActiveSelf());
}

TEST_F(UIAnimationTest, InWhileLeavingTurnsItRoundFromWhereItIs) {
    panel->slideFrom = SlideEdge::Bottom;
    panel->outDuration = 0.4f;
    panel->PlayOut(false);
    Seconds(0.2f);
    const Vector2 halfway = At(*panel);
    ASSERT_LT(halfway.y, 20.0f);
    panel->PlayIn(false);
    EXPECT_EQ(At(*panel), halfway) << "no jump back to the bottom edge";
    // Longer than what was left of the 0.4 s way out, so an out-animation that was still pending
    // would have hidden the panel by now.
    Seconds(0.5f);
    EXPECT_TRUE(panel->GetObject().ActiveSelf()) << "the cancelled out-animation hides nothing";
    EXPECT_EQ(At(*panel), Vector2(50.0f, 20.0f));
}

TEST_F(UIAnimationTest, WithChildrenTheirOwnAnimationsPlayAndTheSlowestIsAwaited) {
    button->fromScale = 0.0f;
    button->inDelay = 0.2f;
    button->outDelay = 0.3f;
    button->outDuration = 0.3f;  // ends at 0.6 s, after the panel's 0.2 s
    panel->PlayIn(true);
    EXPECT_EQ(button->GetTransform().LocalScale(), engine::Vector3(0.0f));
    // 10 frames, about 0.17 s, stay inside the button's 0.2 s delay, during which it must hold its
    // starting scale rather than show at full size.
    Seconds(0.15f);
    EXPECT_EQ(button->GetTransform().LocalScale(), engine::Vector3(0.0f)) << "its own delay";
    Seconds(0.4f);
    EXPECT_EQ(button->GetTransform().LocalScale(), engine::Vector3(1.0f));

    panel->PlayOut(true);
    EXPECT_FALSE(TakesTaps(*button));
    // At about 0.42 s the panel's own 0.2 s are long over, but the button runs until 0.6 s. The
    // next wait brings the total to about 0.68 s, past both.
    Seconds(0.4f);
    EXPECT_TRUE(panel->GetObject().ActiveSelf()) << "the button is still leaving";
    Seconds(0.25f);
    EXPECT_FALSE(panel->GetObject().ActiveSelf());
    EXPECT_TRUE(button->GetObject().ActiveSelf()) << "only the element itself is hidden";
    EXPECT_EQ(button->GetTransform().LocalScale(), engine::Vector3(1.0f)) << "back at rest";
    EXPECT_TRUE(TakesTaps(*button));
}

TEST_F(UIAnimationTest, WithoutChildrenTheChildrenKeepTheirLook) {
    button->fromScale = 0.0f;
    panel->PlayIn(false);
    // The button has a starting scale of 0 set, so it would vanish here if the panel's PlayIn
    // reached it in spite of the flag.
    EXPECT_EQ(button->GetTransform().LocalScale(), engine::Vector3(1.0f));
    EXPECT_FALSE(button->IsAnimating());
}

TEST_F(UIAnimationTest, PlayOnEnableBringsItInEachTimeItComesIntoView) {
    panel->fromScale = 0.5f;
    panel->playOnEnable = true;
    // The panel was already active when the flag was set, so it is hidden and shown again to make
    // it come into view. The starting scale must be there straight after, before any frame runs.
    panel->GetObject().SetActive(false);
    panel->GetObject().SetActive(true);
    EXPECT_EQ(panel->GetTransform().LocalScale(), engine::Vector3(0.5f));
    EXPECT_TRUE(panel->IsAnimating());
    Seconds(0.35f);
    EXPECT_EQ(panel->GetTransform().LocalScale(), engine::Vector3(1.0f));
}

}  // namespace
}  // namespace ui_anim
