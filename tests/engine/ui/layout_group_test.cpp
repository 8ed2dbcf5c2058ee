// Layout groups: where a row and a column put their children for each alignment, padding,
// spacing, size control and expansion, fitting the group to its children, children that take no
// part, groups inside groups, bad data, and the engine arranging them every frame.

#include "engine/ui/layout_group.h"

#include <array>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_file.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui_render/ui_render_scene.h"
#include "ui_scene.h"

namespace ui_test {
namespace {

using engine::Vector2;
using ui_render_test::At;
using ui_render_test::CanvasObject;
using ui_render_test::Element;
using ui_render_test::SceneOf;

// A child whose anchors and pivot are not the group's: the group keeps them and still puts the
// rect where it belongs.
std::string Child(const std::string& id, float w, float h, const std::string& pivot) {
    return Element(
        id, "Group",
        fmt::format(
            R"("anchorMin": [0.2, 0.7], "anchorMax": [0.2, 0.7], "pivot": {}, "sizeDelta": [{}, {}])",
            pivot, w, h));
}

// A group of 1000 × 200 with its pivot at its bottom-left corner (so rects read from there), and
// children of 100 × 50, 200 × 80 and 300 × 100.
std::string GroupScene(const std::string& type) {
    return SceneOf(
        {CanvasObject("Canvas"),
         Element("Group", "Canvas", At(100, 100, 1000, 200), R"({"type": ")" + type + R"("})"),
         Child("A", 100, 50, "[0.5, 0.5]"), Child("B", 200, 80, "[0, 1]"),
         Child("C", 300, 100, "[1, 0]")});
}

struct Rect {
    float x, y, w, h;  // bottom-left corner and size, in the group's rect
};

class LayoutGroupTest : public UiScene {
protected:
    // Sets the group's fields from text, as scene files and the automation name them:
    // "spacing=5 childAlignment=4".
    void Set(engine::Component& group, std::string_view fields) {
        while (!fields.empty()) {
            const std::size_t end = std::min(fields.find(' '), fields.size());
            const std::string_view pair = fields.substr(0, end);
            fields.remove_prefix(std::min(end + 1, fields.size()));
            if (pair.empty()) continue;
            const std::size_t eq = pair.find('=');
            const std::string name(pair.substr(0, eq));
            const engine::FieldInfo* field = group.Type()->FindField(name);
            ASSERT_NE(field, nullptr) << name;
            std::string error;
            ASSERT_TRUE(field->fromText(&group, pair.substr(eq + 1), error)) << error;
        }
    }
    Rect RectOf(const std::string& path) {
        const engine::RectTransform::Bounds b = Get<engine::RectTransform>(path).BoundsInParent();
        return {b.min.x, b.min.y, b.max.x - b.min.x, b.max.y - b.min.y};
    }
    void ExpectRect(const std::string& path, Rect wanted) {
        SCOPED_TRACE(path);
        const Rect r = RectOf(path);
        EXPECT_NEAR(r.x, wanted.x, 1e-3f);
        EXPECT_NEAR(r.y, wanted.y, 1e-3f);
        EXPECT_NEAR(r.w, wanted.w, 1e-3f);
        EXPECT_NEAR(r.h, wanted.h, 1e-3f);
    }
};

TEST_F(LayoutGroupTest, ARowPlacesItsChildrenByPaddingSpacingAlignmentAndExpansion) {
    Load(GroupScene("HorizontalLayoutGroup"));
    auto& group = Get<engine::HorizontalLayoutGroup>("Canvas/Group");
    // Inside the padding the room is x 10..980 (970 wide) and y 40..170 (130 tall); the
    // children's own widths and the spacing take 610.
    const std::string padded =
        "paddingLeft=10 paddingRight=20 paddingTop=30 paddingBottom=40 spacing=5 ";
    struct Case {
        const char* name;
        std::string fields;
        std::array<Rect, 3> children;
        float groupWidth = 1000.0f;
    };
    const Case cases[] = {
        {"upper left",
         padded + "childAlignment=0",
         {{{10, 120, 100, 50}, {115, 90, 200, 80}, {320, 70, 300, 100}}}},
        {"upper centre",
         padded + "childAlignment=1",
         {{{190, 120, 100, 50}, {295, 90, 200, 80}, {500, 70, 300, 100}}}},
        {"upper right",
         padded + "childAlignment=2",
         {{{370, 120, 100, 50}, {475, 90, 200, 80}, {680, 70, 300, 100}}}},
        {"middle left",
         padded + "childAlignment=3",
         {{{10, 80, 100, 50}, {115, 65, 200, 80}, {320, 55, 300, 100}}}},
        {"middle centre",
         padded + "childAlignment=4",
         {{{190, 80, 100, 50}, {295, 65, 200, 80}, {500, 55, 300, 100}}}},
        {"middle right",
         padded + "childAlignment=5",
         {{{370, 80, 100, 50}, {475, 65, 200, 80}, {680, 55, 300, 100}}}},
        {"lower left",
         padded + "childAlignment=6",
         {{{10, 40, 100, 50}, {115, 40, 200, 80}, {320, 40, 300, 100}}}},
        {"lower centre",
         padded + "childAlignment=7",
         {{{190, 40, 100, 50}, {295, 40, 200, 80}, {500, 40, 300, 100}}}},
        {"lower right",
         padded + "childAlignment=8",
         {{{370, 40, 100, 50}, {475, 40, 200, 80}, {680, 40, 300, 100}}}},
        {"no padding, no spacing",
         "childAlignment=0",
         {{{0, 150, 100, 50}, {100, 120, 200, 80}, {300, 100, 300, 100}}}},
        // 360 left over: 120 more for each cell, the child at its cell's start...
        {"cells expanded",
         padded + "childAlignment=0 childForceExpandWidth=true",
         {{{10, 120, 100, 50}, {235, 90, 200, 80}, {560, 70, 300, 100}}}},
        // ... or in its middle.
        {"cells expanded, centred",
         padded + "childAlignment=4 childForceExpandWidth=true",
         {{{70, 80, 100, 50}, {295, 65, 200, 80}, {620, 55, 300, 100}}}},
        {"widths shared out",
         padded + "childControlWidth=true childForceExpandWidth=true",
         {{{10, 120, 320, 50}, {335, 90, 320, 80}, {660, 70, 320, 100}}}},
        {"heights fill the room",
         padded + "childControlHeight=true childForceExpandHeight=true",
         {{{10, 40, 100, 130}, {115, 40, 200, 130}, {320, 40, 300, 130}}}},
        {"control alone keeps the sizes",
         padded + "childControlWidth=true childControlHeight=true",
         {{{10, 120, 100, 50}, {115, 90, 200, 80}, {320, 70, 300, 100}}}},
        {"fitted to the children",
         padded + "fitToChildren=true childForceExpandWidth=true",
         {{{10, 120, 100, 50}, {115, 90, 200, 80}, {320, 70, 300, 100}}},
         640.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From scratch: defaults, the group's own size and the children's sizes as loaded.
        Set(group,
            "paddingLeft=0 paddingRight=0 paddingTop=0 paddingBottom=0 spacing=0 childAlignment=0 "
            "childControlWidth=false childControlHeight=false childForceExpandWidth=false "
            "childForceExpandHeight=false fitToChildren=false");
        Get<engine::RectTransform>("Canvas/Group").sizeDelta = {1000, 200};
        Get<engine::RectTransform>("Canvas/Group/A").sizeDelta = {100, 50};
        Get<engine::RectTransform>("Canvas/Group/B").sizeDelta = {200, 80};
        Get<engine::RectTransform>("Canvas/Group/C").sizeDelta = {300, 100};
        Set(group, c.fields);
        engine::ArrangeLayoutGroups(world);
        ExpectRect("Canvas/Group/A", c.children[0]);
        ExpectRect("Canvas/Group/B", c.children[1]);
        ExpectRect("Canvas/Group/C", c.children[2]);
        EXPECT_EQ(Get<engine::RectTransform>("Canvas/Group").Size(), Vector2(c.groupWidth, 200.0f));
        // The transforms follow at once, so world positions are right for game code too.
        const auto& b = Get<engine::RectTransform>("Canvas/Group/B");
        EXPECT_EQ(Vector2(b.GetTransform().LocalPosition()), b.PositionInParent());
    }
}

TEST_F(LayoutGroupTest, AColumnGoesFromTheTopDownAndCanFitItsHeight) {
    Load(GroupScene("VerticalLayoutGroup"));
    auto& group = Get<engine::VerticalLayoutGroup>("Canvas/Group");
    Set(group, "paddingTop=10 paddingBottom=10 paddingLeft=50 spacing=20 childAlignment=1");
    engine::ArrangeLayoutGroups(world);
    // From y 190 down; centred across the room x 50..1000.
    ExpectRect("Canvas/Group/A", {475, 140, 100, 50});
    ExpectRect("Canvas/Group/B", {425, 40, 200, 80});
    ExpectRect("Canvas/Group/C", {375, -80, 300, 100});

    // Fitted, the column is as tall as its children and the spacing; with its pivot at the
    // bottom it grows upwards, so its children stay in it.
    Set(group, "fitToChildren=true childControlWidth=true childForceExpandWidth=true");
    engine::ArrangeLayoutGroups(world);
    EXPECT_EQ(Get<engine::RectTransform>("Canvas/Group").Size(), Vector2(1000, 290));
    ExpectRect("Canvas/Group/A", {50, 230, 950, 50});
    ExpectRect("Canvas/Group/C", {50, 10, 950, 100});
}

TEST_F(LayoutGroupTest, InactiveAndDestroyedChildrenTakeNoRoom) {
    Load(GroupScene("HorizontalLayoutGroup"));
    auto& group = Get<engine::HorizontalLayoutGroup>("Canvas/Group");
    Set(group, "spacing=10 fitToChildren=true");
    Object("Canvas/Group/A").SetActive(false);
    engine::ArrangeLayoutGroups(world);
    ExpectRect("Canvas/Group/B", {0, 120, 200, 80});
    ExpectRect("Canvas/Group/C", {210, 100, 300, 100});
    EXPECT_EQ(Get<engine::RectTransform>("Canvas/Group").Size().x, 510.0f);

    Object("Canvas/Group/A").SetActive(true);
    world.Destroy(Object("Canvas/Group/B"));  // gone at the end of the frame: no room now
    engine::ArrangeLayoutGroups(world);
    ExpectRect("Canvas/Group/A", {0, 150, 100, 50});
    ExpectRect("Canvas/Group/C", {110, 100, 300, 100});
    EXPECT_EQ(Get<engine::RectTransform>("Canvas/Group").Size().x, 410.0f);

    // A group switched off arranges nothing.
    group.SetEnabled(false);
    Get<engine::RectTransform>("Canvas/Group/A").SetAnchoredPosition({0, 0});
    engine::ArrangeLayoutGroups(world);
    EXPECT_EQ(Get<engine::RectTransform>("Canvas/Group/A").anchoredPosition, Vector2(0, 0));
}

TEST_F(LayoutGroupTest, GroupsInsideGroupsSettleInOnePass) {
    // A list that fits its height and gives its rows its width; rows that fit their width to
    // their cards. The list must count the rows' fitted heights, and the rows place their cards
    // in the width the list gave them.
    Load(R"({"objects": [
        {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}]},
        {"id": "list", "name": "List", "parent": "canvas", "components": [
            {"type": "RectTransform", "fields": {"pivot": [0.5, 1], "sizeDelta": [600, 10]}},
            {"type": "VerticalLayoutGroup", "fields": {"spacing": 10, "fitToChildren": true,
                "childControlWidth": true, "childForceExpandWidth": true}}]},
        {"id": "row1", "name": "Row1", "parent": "list", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [50, 100]}},
            {"type": "HorizontalLayoutGroup", "fields": {"childAlignment": 5}}]},
        {"id": "card1", "name": "Card1", "parent": "row1", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [100, 100]}}]},
        {"id": "row2", "name": "Row2", "parent": "list", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [50, 10]}},
            {"type": "VerticalLayoutGroup", "fields": {"fitToChildren": true,
                "childControlWidth": true, "childForceExpandWidth": true}}]},
        {"id": "card2", "name": "Card2", "parent": "row2", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [100, 70]}}]},
        {"id": "card3", "name": "Card3", "parent": "row2", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [100, 30]}}]},
        {"id": "badge", "name": "Badge", "parent": "card3", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1]}}]}]})");
    engine::ArrangeLayoutGroups(world);
    EXPECT_EQ(Get<engine::RectTransform>("Canvas/List/Row2").Size(), Vector2(600, 100));
    EXPECT_EQ(Get<engine::RectTransform>("Canvas/List").Size(), Vector2(600, 210));
    // The list's pivot is its top middle.
    ExpectRect("Canvas/List/Row1", {-300, -100, 600, 100});
    ExpectRect("Canvas/List/Row2", {-300, -210, 600, 100});
    // Row1 puts its card at its right; Row2's cards take its new width.
    ExpectRect("Canvas/List/Row1/Card1", {200, -50, 100, 100});
    ExpectRect("Canvas/List/Row2/Card3", {-300, -50, 600, 30});
    // A child that changed size carries its own children's anchors along.
    auto& badge = Get<engine::RectTransform>("Canvas/List/Row2/Card3/Badge");
    EXPECT_EQ(badge.PositionInParent(), Vector2(300, 15));
    EXPECT_EQ(Vector2(badge.GetTransform().LocalPosition()), badge.PositionInParent());
}

TEST_F(LayoutGroupTest, BadDataIsReportedOnceAndArrangesWhatItCan) {
    Load(GroupScene("HorizontalLayoutGroup"));
    auto& group = Get<engine::HorizontalLayoutGroup>("Canvas/Group");
    Set(group, "childAlignment=12");
    engine::ArrangeLayoutGroups(world);
    engine::ArrangeLayoutGroups(world);
    ExpectRect("Canvas/Group/A", {0, 150, 100, 50});  // upper left
    EXPECT_EQ(engine::Log::Count("\"Canvas/Group\": HorizontalLayoutGroup.childAlignment is 12"),
              1);

    engine::RectTransform& rect = Get<engine::RectTransform>("Canvas/Group/A");
    const Vector2 before = rect.anchoredPosition;
    world.Destroy(Get<engine::RectTransform>("Canvas/Group"));
    Frame();
    engine::ArrangeLayoutGroups(world);
    EXPECT_EQ(engine::Log::Count("HorizontalLayoutGroup needs a RectTransform"), 1);
    EXPECT_EQ(rect.anchoredPosition, before);
}

// The engine arranges the groups by itself every frame, and a child added in one frame has its
// place when the next one begins.
using LayoutGroupEngineTest = test::EngineTest;

TEST_F(LayoutGroupEngineTest, TheEngineArrangesEveryFrameBeforeDrawing) {
    std::string error;
    auto data = engine::ParseTemplate(GroupScene("HorizontalLayoutGroup"), "row.json", "Row",
                                      engine->Assets(), error);
    ASSERT_TRUE(data) << error;
    ASSERT_FALSE(engine::BuildObjects(World(), *data, 0, error).empty()) << error;
    Frames(1);
    auto* c = ComponentOn<engine::RectTransform>("Canvas/Group/C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->BoundsInParent().min, Vector2(300, 100));

    ComponentOn<engine::RectTransform>("Canvas/Group/A")->sizeDelta.x = 400;
    Frames(1);
    EXPECT_EQ(c->BoundsInParent().min, Vector2(600, 100));
}

}  // namespace
}  // namespace ui_test
