// Hit tests: the topmost graphic under a point wins, the nearest button, toggle or scroll view
// above it answers, and what is inactive, not interactable, see-through or clipped is passed by.

#include "engine/ui_render/hit_tester.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_scene.h"
#include "ui_render_scene.h"

namespace ui_render_test {
namespace {

using engine::HitTester;
using engine::UiHit;

const std::string kImage = ImageOf(1, 1, 1);
// The fragment lists two components for one object. The image matters as much as the button: a hit
// test finds a graphic first and then looks for a handler, so the image gives the button an area
// that can be hit.
const std::string kButton = R"({"type": "Button"}, )" + kImage;

// Pairs side by side along the bottom of a 1920 × 1080 canvas, a scroll view above them, and a
// second canvas sorted over the first although it was made first.
std::string Screen() {
    // At takes x, y, width and height from the parent's bottom-left corner, and later siblings lie
    // over earlier ones. Back covers x 100 to 300 and y 100 to 200, Front x 200 to 400 and y 150
    // to 250, so both hold (250, 175). Offsets add up through the parents: Card starts at x 100 +
    // 0 + 50 = 150, while FarCard starts at 550, past View's right edge at 500. The tests below
    // depend on these numbers, so moving an element means checking their points again.
    return SceneOf({
        CanvasObject("Modal", 1920, 1080, 2),
        Element("Shade", "Modal", At(1500, 500, 200, 200), kImage),
        CanvasObject("Canvas"),
        Element("Back", "Canvas", At(100, 100, 200, 100), kButton),
        Element("Front", "Canvas", At(200, 150, 200, 100), kButton),
        Element("Labelled", "Canvas", At(600, 100, 200, 100), kButton),
        Element("Label", "Labelled", At(10, 10, 50, 30), R"({"type": "Text"})"),
        Element("Under", "Canvas", At(900, 100, 200, 100), kButton),
        Element("Grey", "Canvas", At(900, 100, 200, 100),
                R"({"type": "Button", "fields": {"interactable": false}}, )" + kImage),
        Element("Base", "Canvas", At(1200, 100, 200, 100), kButton),
        Element("Gone", "Canvas", At(1200, 100, 200, 100), kButton, /*active=*/false),
        Element("Deep", "Canvas", At(1500, 100, 200, 100), kButton),
        Element("Glass", "Canvas", At(1500, 100, 200, 100),
                ImageOf(1, 1, 1, 1, R"("raycastTarget": false)")),
        Element("View", "Canvas", At(100, 500, 400, 200), R"({"type": "ScrollRect"}, )" + kImage),
        Element("Strip", "View", At(0, 0, 1000, 200)),
        Element("Card", "Strip", At(50, 50, 100, 100), kButton),
        Element("FarCard", "Strip", At(450, 0, 100, 200), kButton),
        Element("Behind", "Canvas", At(1500, 500, 200, 200), kButton),
    });
}

// Null gives an empty name, so a case can expect "no target" or "no scroll view" with an empty
// string.
std::string NameOf(const engine::Component* c) {
    return c ? c->GetObject().Name() : "";
}

using HitTesterTest = ui_test::UiScene;

// Graphic, target and scroll view are checked separately because a point can hit a graphic and
// still find no handler. Grey is such a case: it keeps the hit, and Under, a working button in the
// same place, must not answer instead.
TEST_F(HitTesterTest, TheTopmostGraphicWinsAndTheNearestUsableHandlerAboveItAnswers) {
    Load(Screen());
    engine::UiLayout layout;
    layout.Compute(world, 1920, 1080);
    struct Case {
        const char* name;
        engine::Vector2 point;
        std::string graphic, target, scroll;
    };
    // Back holds x from 100 up to but not including 300, so (100, 100) hits and (300, 120) misses;
    // Front cannot catch the latter, as it starts at y 150. At (400, 600) no card is in the way,
    // and View is both the target and the scroll view.
    const Case cases[] = {
        {"one button", {150, 120}, "Back", "Back", ""},
        {"where two overlap, the later one", {250, 175}, "Front", "Front", ""},
        {"the later one alone", {350, 220}, "Front", "Front", ""},
        {"the bottom-left corner is inside", {100, 100}, "Back", "Back", ""},
        {"the right edge is outside", {300, 120}, "", "", ""},
        {"outside everything", {50, 50}, "", "", ""},
        {"a label presses its button", {620, 120}, "Label", "Labelled", ""},
        {"the button beside its label", {700, 180}, "Labelled", "Labelled", ""},
        {"not interactable: swallowed", {1000, 150}, "Grey", "", ""},
        {"inactive: passed by", {1300, 150}, "Base", "Base", ""},
        {"not a raycast target: passed by", {1600, 150}, "Deep", "Deep", ""},
        {"a button in a scroll view", {200, 600}, "Card", "Card", "View"},
        {"the scroll view around it", {400, 600}, "View", "View", "View"},
        {"a card scrolled out of the view", {600, 600}, "", "", ""},
        {"a higher canvas blocks the one below", {1600, 600}, "Shade", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UiHit hit = HitTester::Test(layout, c.point);
        // The element is null when nothing lies under the point, so it is tested before its object
        // is read.
        EXPECT_EQ(hit.element ? hit.element->object->Name() : "", c.graphic);
        EXPECT_EQ(NameOf(hit.target), c.target);
        EXPECT_EQ(NameOf(hit.scroll), c.scroll);
    }
}

TEST_F(HitTesterTest, ChangesToTheComponentsShowInTheNextLayout) {
    Load(Screen());
    engine::UiLayout layout;
    struct Case {
        const char* name;
        std::function<void()> change;
        std::string target;
    };
    // The changes add up, so the order of the cases matters. Back answers in the second case
    // because Front has gone, and the third expects no target because Front is still inactive.
    const Case cases[] = {
        {"as loaded", [] {}, "Front"},
        {"the front button made inactive", [&] { Object("Canvas/Front").SetActive(false); },
         "Back"},
        {"the back button no longer interactable",
         [&] { Get<engine::Button>("Canvas/Back").interactable = false; }, ""},
        {"and interactable again", [&] { Get<engine::Button>("Canvas/Back").interactable = true; },
         "Back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // The same layout is computed again after each change and before the hit test, which is
        // given the layout and a point.
        layout.Compute(world, 1920, 1080);
        EXPECT_EQ(NameOf(HitTester::Test(layout, {250, 175}).target), c.target);
    }
}

// An overlay canvas sits above every other canvas whatever their orders, and while it holds
// anything it takes every point: its own buttons work, the rest of the screen lands on it.
TEST_F(HitTesterTest, AnOverlayThatHoldsSomethingTakesEveryPoint) {
    // Close and High cover the same rectangle, and Top has order 50 while Ad gives none. The tap
    // at (1800, 950) therefore shows that being an overlay counts for more than the order.
    Load(SceneOf({
        Element("Ad", "", "", R"({"type": "Canvas", "fields": {"overlay": true}})"),
        Element("Close", "Ad", At(1700, 900, 200, 150), kButton),
        CanvasObject("Top", 1920, 1080, 50),
        Element("High", "Top", At(1700, 900, 200, 150), kButton),
        CanvasObject("Canvas"),
        Element("Play", "Canvas", At(100, 100, 200, 100), kButton),
    }));
    engine::UiLayout layout;
    layout.Compute(world, 1920, 1080);
    // Asserted, not just expected, because the next check uses OverlayFirst as an index into the
    // elements.
    ASSERT_TRUE(layout.OverlayHolds());
    EXPECT_EQ(layout.Elements()[layout.OverlayFirst()].object->Name(), "Ad")
        << "the overlay's elements come last, after the canvas sorted highest";
    EXPECT_EQ(NameOf(HitTester::Test(layout, {1800, 950}).target), "Close");
    // This point is inside Play but outside Close. Ad has no image, yet it is the element hit, and
    // the null target shows that the tap does not fall through to Play.
    const UiHit elsewhere = HitTester::Test(layout, {150, 150});
    ASSERT_NE(elsewhere.element, nullptr);
    EXPECT_EQ(elsewhere.element->object->Name(), "Ad") << "the overlay itself takes the tap";
    EXPECT_EQ(elsewhere.target, nullptr);

    // Holding nothing, it takes nothing.
    Object("Ad/Close").SetActive(false);
    // With its one child inactive the overlay is empty, so the same two points now reach the
    // canvases below it.
    layout.Compute(world, 1920, 1080);
    EXPECT_FALSE(layout.OverlayHolds());
    EXPECT_EQ(NameOf(HitTester::Test(layout, {150, 150}).target), "Play");
    EXPECT_EQ(NameOf(HitTester::Test(layout, {1800, 950}).target), "High");
}

}  // namespace
}  // namespace ui_render_test
