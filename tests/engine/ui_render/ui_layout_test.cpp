// The layout: where canvases and their elements land on screens of several sizes, nesting and
// local scale, what is left out, the drawing order and the clipping of scroll views.

#include "engine/ui_render/ui_layout.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_scene.h"
#include "ui_render_scene.h"

namespace ui_render_test {
namespace {

using engine::UiLayout;
using engine::UiRect;
using engine::Vector2;

// Loads a small scene, computes the layout for a chosen screen size and compares the resulting
// rects in pixels. No GL context is needed, so these tests run where the drawing tests skip.
class UiLayoutTest : public ui_test::UiScene {
protected:
    // Throws when the object has no element, so a missing one ends the test with its path in the
    // message instead of a null dereference.
    const UiLayout::Element& ElementOf(const std::string& path) {
        const UiLayout::Element* e = layout.Find(Object(path));
        if (!e) throw std::runtime_error(path + " is not laid out");
        return *e;
    }
    // The names in the order of Elements(), so one comparison checks both which objects were laid
    // out and the order they are in.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const UiLayout::Element& e : layout.Elements())
            names.push_back(e.object->Name());
        return names;
    }
    UiLayout layout;
};

// Compares with a tolerance of a thousandth of a pixel, since scaled positions are float
// arithmetic and may be off in the last digits.
void ExpectRect(const UiRect& actual, Vector2 min, Vector2 max) {
    EXPECT_NEAR(actual.min.x, min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, min.y, 1e-3f);
    EXPECT_NEAR(actual.max.x, max.x, 1e-3f);
    EXPECT_NEAR(actual.max.y, max.y, 1e-3f);
}

// The canvas scale is the smaller of width / 1920 and height / 1080, and the canvas then grows
// along the other axis to fill the screen. At 2400 × 1080 that is min(1.25, 1) = 1, so the canvas
// is 2400 units wide; the portrait screen gives min(0.5625, 1.78) = 0.5625.
TEST_F(UiLayoutTest, AnchorsPinElementsToTheScreensEdgesAndCornersAtAnyAspect) {
    const std::string centred = "";
    const std::string bottomLeft =
        R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [10, 20], "sizeDelta": [200, 100])";
    const std::string topRight =
        R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-10, -20], "sizeDelta": [200, 100])";
    const std::string topLeft =
        R"("anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [300, 50])";
    // With the anchors apart, sizeDelta is added to the span between them: 1920 - 40 = 1880 wide,
    // centred by the pivot, so x runs 20..1900.
    const std::string bottomStrip =
        R"("anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 10], "sizeDelta": [-40, 80])";
    // Stretched along y instead: 1080 - 100 = 980 high about the middle, y 50..1030, while x hangs
    // 120 units in from the right edge.
    const std::string rightColumn =
        R"("anchorMin": [1, 0], "anchorMax": [1, 1], "pivot": [1, 0.5], "sizeDelta": [120, -100])";
    const std::string fullScreen =
        R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])";
    // The rect is given in canvas units, the expected corners in screen pixels with y going up
    // from the bottom.
    struct Case {
        const char* name;
        int width, height;
        std::string rect;
        Vector2 min, max;
    };
    const Case cases[] = {
        // The reference screen: one unit is one pixel.
        {"centred", 1920, 1080, centred, {910, 490}, {1010, 590}},
        {"bottom-left corner", 1920, 1080, bottomLeft, {10, 20}, {210, 120}},
        {"top-right corner", 1920, 1080, topRight, {1710, 960}, {1910, 1060}},
        {"top-left corner", 1920, 1080, topLeft, {0, 1030}, {300, 1080}},
        {"strip along the bottom", 1920, 1080, bottomStrip, {20, 10}, {1900, 90}},
        {"column down the right", 1920, 1080, rightColumn, {1800, 50}, {1920, 1030}},
        {"full screen", 1920, 1080, fullScreen, {0, 0}, {1920, 1080}},
        // Half the reference: everything at half size.
        {"half screen, bottom-left", 960, 540, bottomLeft, {5, 10}, {105, 60}},
        {"half screen, top-right", 960, 540, topRight, {855, 480}, {955, 530}},
        // A wider phone: the height fits, the canvas grows to 2400 units and the right edge
        // follows the screen.
        {"wide, centred", 2400, 1080, centred, {1150, 490}, {1250, 590}},
        {"wide, bottom-left", 2400, 1080, bottomLeft, {10, 20}, {210, 120}},
        {"wide, top-right", 2400, 1080, topRight, {2190, 960}, {2390, 1060}},
        {"wide, full screen", 2400, 1080, fullScreen, {0, 0}, {2400, 1080}},
        // Portrait: the width fits at 1080 / 1920 = 0.5625 pixels a unit.
        {"portrait, centred", 1080, 1920, centred, {511.875f, 931.875f}, {568.125f, 988.125f}},
        {"portrait, bottom-left", 1080, 1920, bottomLeft, {5.625f, 11.25f}, {118.125f, 67.5f}},
        {"portrait, top-right", 1080, 1920, topRight, {961.875f, 1852.5f}, {1074.375f, 1908.75f}},
        {"portrait, full screen", 1080, 1920, fullScreen, {0, 0}, {1080, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a world without the previous case's scene; the check below expects
        // exactly one canvas.
        world.UnloadScene(0);
        Load(SceneOf({CanvasObject("Canvas"), Element("Item", "Canvas", c.rect)}));
        layout.Compute(world, c.width, c.height);
        ASSERT_EQ(layout.Canvases().size(), 1u);
        // Whatever the aspect, the canvas itself covers the whole screen.
        ExpectRect(ElementOf("Canvas").screen, {0, 0}, {float(c.width), float(c.height)});
        ExpectRect(ElementOf("Canvas/Item").screen, c.min, c.max);
    }
}

// Follows one chain of five objects, so that an error in a parent's rect or scale shows up in
// everything under it.
TEST_F(UiLayoutTest, NestedRectsPlaceChildrenInTheirParentsRectAndLocalScaleShrinksTheSubtree) {
    // The panel sits 100 units in from the right and 50 up; at scale 0.5 it shrinks about its
    // bottom-right pivot to (1620, 50)..(1820, 200).
    const std::string panel =
        R"("anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-100, 50], "sizeDelta": [400, 300])";
    const std::string item =
        R"("anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [10, -10], "sizeDelta": [100, 50])";
    const std::string stretched =
        R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])";
    Load(SceneOf({CanvasObject("Canvas"), Scaled(Element("Panel", "Canvas", panel), 0.5f),
                  Element("Item", "Panel", item), Element("Group", "Item", "none"),
                  Element("Leaf", "Group", stretched)}));

    // The panel's pivot lands at (1920 - 100, 50) = (1820, 50), and its 400 × 300 units become 200
    // × 150 pixels left of and above that point. The item's offset of (10, -10) becomes (5, -5)
    // from the panel's top-left (1620, 200), and its size 50 × 25.
    layout.Compute(world, 1920, 1080);
    ExpectRect(ElementOf("Canvas/Panel").screen, {1620, 50}, {1820, 200});
    // Ten units in from the panel's top-left corner, in the panel's half-size units.
    ExpectRect(ElementOf("Canvas/Panel/Item").screen, {1625, 170}, {1675, 195});
    // No RectTransform: the parent's rect; and a child stretched over that.
    ExpectRect(ElementOf("Canvas/Panel/Item/Group").screen, {1625, 170}, {1675, 195});
    ExpectRect(ElementOf("Canvas/Panel/Item/Group/Leaf").screen, {1625, 170}, {1675, 195});
    // parentScale leaves out the object's own local scale and scale includes it. The panel
    // therefore has 1 and 0.5 on the reference screen, and its child inherits 0.5 as parentScale.
    EXPECT_EQ(ElementOf("Canvas/Panel").parentScale, Vector2(1.0f));
    EXPECT_EQ(ElementOf("Canvas/Panel").scale, Vector2(0.5f));
    EXPECT_EQ(ElementOf("Canvas/Panel/Item").parentScale, Vector2(0.5f));

    // The fields are read as they stand, without waiting for the end of the frame.
    Get<engine::RectTransform>("Canvas/Panel").anchoredPosition = {-300, 50};
    // The right edge moves to 1920 - 300 = 1620 and the width stays 200 pixels, so the left edge
    // is at 1420.
    layout.Compute(world, 1920, 1080);
    ExpectRect(ElementOf("Canvas/Panel").screen, {1420, 50}, {1620, 200});
}

// Each object is left out for a different reason: Hidden is inactive, UnderHidden is active below
// an inactive parent, Loose has no canvas above it, and Off takes InOff with it.
TEST_F(UiLayoutTest, InactiveObjectsAndCanvasesAndObjectsOutsideCanvasesAreLeftOut) {
    Load(SceneOf({CanvasObject("Canvas"), Element("Shown", "Canvas", At(0, 0, 10, 10)),
                  Element("Hidden", "Canvas", At(0, 0, 10, 10), "", /*active=*/false),
                  Element("UnderHidden", "Hidden", At(0, 0, 10, 10)),
                  Element("Loose", "", At(0, 0, 10, 10)), CanvasObject("Off"),
                  Element("InOff", "Off", At(0, 0, 10, 10))}));
    Object("Off").SetActive(false);
    layout.Compute(world, 1920, 1080);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Canvas", "Shown"}));

    // A disabled Canvas lays out nothing either, and a screen without area nothing at all.
    Object("Off").SetActive(true);
    // The object is active again here, so it is the disabled component alone that leaves the
    // canvas out.
    Get<engine::Canvas>("Off").SetEnabled(false);
    layout.Compute(world, 1920, 1080);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Canvas", "Shown"}));
    layout.Compute(world, 0, 1080);
    EXPECT_TRUE(layout.Elements().empty());
    EXPECT_TRUE(layout.Canvases().empty());
}

// High comes first in the scene but has the largest sorting order, so it ends up last. Low and Tie
// share order 1 and keep their order in the scene.
TEST_F(UiLayoutTest, CanvasesGoBySortingOrderAndElementsByHierarchyDepthFirst) {
    Load(SceneOf({CanvasObject("High", 1920, 1080, 5), Element("H1", "High", ""),
                  CanvasObject("Low", 1920, 1080, 1), Element("L1", "Low", ""),
                  Element("L1a", "L1", ""), Element("L2", "Low", ""),
                  CanvasObject("Tie", 1920, 1080, 1), Element("T1", "Tie", "")}));
    layout.Compute(world, 1920, 1080);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"Low", "L1", "L1a", "L2", "Tie", "T1", "High", "H1"}));
    ASSERT_EQ(layout.Canvases().size(), 3u);
    // first and count mark a canvas's run in Elements(): Low holds indices 0..3, Tie 4..5 and High
    // 6..7.
    EXPECT_EQ(layout.Canvases()[0].first, 0u);
    EXPECT_EQ(layout.Canvases()[0].count, 4u);
    EXPECT_EQ(layout.Canvases()[2].first, 6u);
    // A parent is given as an index into Elements(); L1 is at 1, ahead of its child.
    EXPECT_EQ(ElementOf("Low/L1/L1a").parent, 1);
}

// The strip is far wider than the view, and the card lies wholly outside it: x starts at 100 + 450
// = 550, while the view ends at 500.
TEST_F(UiLayoutTest, AScrollViewClipsWhatIsBelowItToItsRect) {
    Load(SceneOf({CanvasObject("Canvas"),
                  Element("View", "Canvas", At(100, 100, 400, 200), R"({"type": "ScrollRect"})"),
                  Element("Strip", "View", At(0, 0, 1000, 200)),
                  Element("Card", "Strip", At(450, 0, 100, 200))}));
    layout.Compute(world, 1920, 1080);
    // The view's own clip is still the whole canvas; its rect narrows the clip from its children
    // down.
    ExpectRect(ElementOf("Canvas/View").clip, {0, 0}, {1920, 1080});
    ExpectRect(ElementOf("Canvas/View/Strip").clip, {100, 100}, {500, 300});
    // An element entirely outside its clip is still laid out with its full rect. Its clip is the
    // view's, not cut further by the strip between them.
    ExpectRect(ElementOf("Canvas/View/Strip/Card").screen, {550, 100}, {650, 300});
    ExpectRect(ElementOf("Canvas/View/Strip/Card").clip, {100, 100}, {500, 300});
}

}  // namespace
}  // namespace ui_render_test
