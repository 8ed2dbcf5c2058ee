// Rects: where anchors, pivots and anchored positions put an element in the world, and its size.

#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "ui_scene.h"

namespace ui_test {
namespace {

// A canvas of 1920 × 1080 whose pivot sits at (960, 540) at `scale`, a panel in it and an item in
// the panel; `panel` and `item` are the RectTransform fields of those two.
std::string PanelScene(const std::string& panel, const std::string& item, float scale = 1.0f) {
    // The scale is written as text once and used for all three axes. `panel` and `item` go between
    // the braces of "fields", so they are JSON members without braces, and an empty string leaves
    // the defaults. The item's transform has a depth of 7 for the tests to find again.
    const std::string s = std::to_string(scale);
    return R"({"objects": [
        {"id": "canvas", "name": "Canvas", "transform": {"scale": [)" +
           s + "," + s + "," + s + R"(]}, "components": [
            {"type": "Canvas", "fields": {"referenceResolution": [1920, 1080]}},
            {"type": "RectTransform", "fields": {"anchoredPosition": [960, 540]}}]},
        {"id": "panel", "name": "Panel", "parent": "canvas", "components": [
            {"type": "RectTransform", "fields": {)" +
           panel + R"(}}]},
        {"id": "item", "name": "Item", "parent": "panel", "transform": {"position": [0, 0, 7]},
         "components": [{"type": "RectTransform", "fields": {)" +
           item + R"(}}]}]})";
}

using RectTransformTest = UiScene;

TEST_F(RectTransformTest, AnchorsPivotsAndAnchoredPositionPlaceTheElementInTheWorld) {
    // `world` is where the item's pivot must end up, not a corner of its rect.
    struct Case {
        const char* name;
        std::string panel, item;
        float scale;
        engine::Vector2 world;
    };
    // Two rows traced. Stretched item: the panel covers the canvas from x 0 to 1920, the pivot's
    // place between the anchors is 0.25 × 1920 = 480, and the offset of 20 makes 500. Half scale:
    // the item is 100 from the left edge, which is 860 left of the canvas's pivot; halved that is
    // 430, so it stands at 960 - 430 = 530.
    const Case cases[] = {
        {"everything centred", "", "", 1.0f, {960, 540}},
        // The panel spans x 960..1360, y 540..740 from its bottom-left pivot.
        {"item at the panel's top-right corner",
         R"("sizeDelta": [400, 200], "pivot": [0, 0])",
         R"("anchorMin": [1, 1], "anchorMax": [1, 1])",
         1.0f,
         {1360, 740}},
        {"item off the panel's bottom-left corner",
         R"("sizeDelta": [400, 200], "pivot": [0, 0])",
         R"("anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [10, 5])",
         1.0f,
         {970, 545}},
        // The item's own pivot does not move it while its anchors are one point.
        {"item pivot with point anchors",
         R"("sizeDelta": [400, 200])",
         R"("pivot": [1, 0], "anchoredPosition": [-20, 0])",
         1.0f,
         {940, 540}},
        {"panel stretched over the canvas",
         R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])",
         R"("anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [100, 0])",
         1.0f,
         {100, 540}},
        // Stretched anchors: the reference point is the pivot's place between them.
        {"item stretched across the panel",
         R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])",
         R"("anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.25, 0], "anchoredPosition": [20, 30])",
         1.0f,
         {500, 30}},
        {"panel anchored left",
         R"("anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [300, 0])",
         R"("anchoredPosition": [0, -50])",
         1.0f,
         {300, 490}},
        {"canvas at half scale",
         R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])",
         R"("anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [100, 0])",
         0.5f,
         {530, 540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds the same object names again, so the previous scene goes first, and the
        // item is looked up anew after loading.
        world.UnloadScene(0);
        Load(PanelScene(c.panel, c.item, c.scale));
        const auto& item = Get<engine::RectTransform>("Canvas/Panel/Item");
        // No frame runs between loading and this check, so the position must be right as soon as
        // the scene is loaded.
        EXPECT_FLOAT_EQ(item.WorldPosition().x, c.world.x);
        EXPECT_FLOAT_EQ(item.WorldPosition().y, c.world.y);
        EXPECT_EQ(item.GetTransform().LocalPosition().z, 7.0f);  // depth stays the transform's
    }
}

TEST_F(RectTransformTest, SetAnchoredPositionMovesTheWorldPositionAtOnce) {
    // The half scale shows that the setter takes canvas units, while the world position it leads
    // to is scaled.
    Load(PanelScene(R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])",
                    R"("anchorMin": [0, 0.5], "anchorMax": [0, 0.5])", 0.5f));
    auto& item = Get<engine::RectTransform>("Canvas/Panel/Item");
    item.SetAnchoredPosition({250, 40});
    EXPECT_EQ(item.AnchoredPosition(), engine::Vector2(250, 40));
    // The panel's left edge is 960 left of the canvas's pivot, so the item is at 250 - 960 = -710
    // from it, and at 960 - 355 = 605 in the world. In y the anchor is at the pivot's height,
    // which leaves 540 + 20 = 560.
    EXPECT_FLOAT_EQ(item.WorldPosition().x, 960.0f + (250.0f - 960.0f) * 0.5f);
    EXPECT_FLOAT_EQ(item.WorldPosition().y, 540.0f + 40.0f * 0.5f);
}

TEST_F(RectTransformTest, AnAnchoredPositionWrittenIntoTheFieldAppliesByTheFramesEnd) {
    Load(PanelScene("", ""));
    // One frame passes with the loaded values, so the next has to pick up the written field by
    // itself.
    Frame();
    auto& item = Get<engine::RectTransform>("Canvas/Panel/Item");
    // A plain write to the member, with no setter called; the world position is checked only after
    // the frame below.
    item.anchoredPosition = {-100, 0};
    Frame();
    EXPECT_FLOAT_EQ(item.WorldPosition().x, 860.0f);
}

TEST_F(RectTransformTest, SizeAddsTheSpannedPartOfTheParentToSizeDelta) {
    struct Case {
        const char* name;
        std::string panel;
        engine::Vector2 panelSize;
    };
    // Size is sizeDelta plus the parent's size times the distance between the anchors. Stretched:
    // 1920 - 40 = 1880 and 1080 - 20 = 1060. Half width: 0.5 × 1920 + 10 = 970, while the anchors
    // share one height, so y is sizeDelta's 50 alone.
    const Case cases[] = {
        {"point anchors", R"("sizeDelta": [300, 120])", {300, 120}},
        {"stretched",
         R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -20])",
         {1880, 1060}},
        {"half width",
         R"("anchorMin": [0.25, 0.5], "anchorMax": [0.75, 0.5], "sizeDelta": [10, 50])",
         {970, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.UnloadScene(0);
        // The item spans the whole panel and adds nothing, so its size equals the panel's only if
        // the panel's own size was worked out from the canvas first.
        Load(PanelScene(c.panel,
                        R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])"));
        // The canvas is given no sizeDelta; its size comes from referenceResolution.
        EXPECT_EQ(Get<engine::RectTransform>("Canvas").Size(), engine::Vector2(1920, 1080));
        EXPECT_EQ(Get<engine::RectTransform>("Canvas/Panel").Size(), c.panelSize);
        EXPECT_EQ(Get<engine::RectTransform>("Canvas/Panel/Item").Size(), c.panelSize);
    }
}

TEST_F(RectTransformTest, ARootWithoutACanvasIsItsOwnSizeAndSitsAtItsAnchoredPosition) {
    Load(R"({"objects": [{"id": "r", "name": "Root", "transform": {"position": [5, 5, 2]},
        "components": [{"type": "RectTransform",
                        "fields": {"sizeDelta": [64, 32], "anchoredPosition": [12, -3]}}]}]})");
    const auto& root = Get<engine::RectTransform>("Root");
    EXPECT_EQ(root.Size(), engine::Vector2(64, 32));
    // The anchored position replaces the transform's x and y of 5, and the depth of 2 stays.
    EXPECT_EQ(root.GetTransform().LocalPosition(), engine::Vector3(12, -3, 2));
}

}  // namespace
}  // namespace ui_test
