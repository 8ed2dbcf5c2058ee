// CanvasGroups through the layout, the hit tests, the pointer and the painter: alpha multiplies
// down nested groups, a group that is not interactable turns off the buttons, toggles and scroll
// views below it for the pointer, and one that does not block raycasts lets taps through.

#include "engine/ui/canvas_group.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_scene.h"
#include "engine/ui_render/hit_tester.h"
#include "engine/ui_render/ui_draw_list.h"
#include "engine/ui_render/ui_layout.h"
#include "engine/ui_render/ui_painter.h"
#include "engine/ui_render/ui_pointer_input.h"
#include "ui_render_scene.h"

namespace ui_render_test {
namespace {

using engine::Vector2;
using ui_test::Calls;
using ui_test::Received;

std::string Group(float alpha, bool interactable = true, bool blocks = true) {
    return fmt::format(
        R"({{"type": "CanvasGroup", "fields": {{"alpha": {}, "interactable": {}, "blocksRaycasts": {}}}}})",
        alpha, interactable ? "true" : "false", blocks ? "true" : "false");
}

std::string ButtonSaying(const std::string& what) {
    return R"({"type": "Button", "fields": {"onClick": [{"target": "A", "type": "UiCallRecorder", "method": "Say", "argument": ")" +
           what + R"("}]}}, )" + ImageOf(1, 1, 1);
}

// On a 1920 × 1080 canvas drawn at 1920 × 1080 pixels, so that canvas units are pixels:
//   Behind (100..500, 100..300), a button under the see-through Decor that covers the screen
//   Dialog (600..1400, 300..900) at alpha 0.5, with the button Ok (650..850, 350..450) and the
//   not interactable Locked (900..1300, 350..750) at alpha 0.5 with its button Inner
//   (950..1150, 400..500), which has a group of its own that is interactable, and the scroll view
//   List (950..1250, 550..700)
//   Loose (1500..1700, 100..200), a button under the group Off, whose component is disabled
std::string Screen() {
    return SceneOf({
        Element("A", "", "none", R"({"type": "UiCallRecorder"})"),
        CanvasObject("Canvas"),
        Element("Behind", "Canvas", At(100, 100, 400, 200), ButtonSaying("behind")),
        Element("Dialog", "Canvas", At(600, 300, 800, 600), Group(0.5f) + ", " + ImageOf(0, 0, 0)),
        Element("Ok", "Dialog", At(50, 50, 200, 100), ButtonSaying("ok")),
        Element("Locked", "Dialog", At(300, 50, 400, 400),
                Group(0.5f, false) + ", " + ImageOf(0.2f, 0.2f, 0.2f)),
        Element("Inner", "Locked", At(50, 50, 200, 100),
                Group(1.0f) + ", " + ButtonSaying("inner")),
        Element("List", "Locked", At(50, 200, 300, 150),
                R"({"type": "ScrollRect", "fields": {"content": {"ref": "Strip"}}}, )" +
                    ImageOf(0, 0, 0)),
        Element("Strip", "List", At(0, 0, 900, 150)),
        Element("Off", "Canvas", At(1400, 0, 500, 300), Group(0.0f, false, false)),
        Element("Loose", "Off", At(100, 100, 200, 100), ButtonSaying("loose")),
        Element("Decor", "Canvas", At(0, 0, 1920, 1080),
                Group(1.0f, true, false) + ", " + ImageOf(0, 0, 0, 0.2f)),
    });
}

std::string NameOf(const engine::Component* c) {
    return c ? c->GetObject().Name() : "";
}

class CanvasGroupTest : public ui_test::UiScene {
protected:
    void SetUp() override {
        Load(Screen());
        Get<engine::CanvasGroup>("Canvas/Off").SetEnabled(false);
        world.RunStarts();
        layout.Compute(world, 1920, 1080);
    }
    const engine::UiLayout::Element& ElementOf(const std::string& path) {
        const engine::UiLayout::Element* e = layout.Find(Object(path));
        if (!e) throw std::runtime_error("not laid out: " + path);
        return *e;
    }

    engine::UiLayout layout;
};

TEST_F(CanvasGroupTest, AlphaMultipliesDownNestedGroupsAndOneFalseFlagAboveIsEnough) {
    struct Case {
        const char* path;
        float alpha;
        bool interactable, blocksRaycasts;
    };
    const Case cases[] = {
        {"Canvas/Behind", 1.0f, true, true},
        {"Canvas/Dialog", 0.5f, true, true},
        {"Canvas/Dialog/Ok", 0.5f, true, true},
        {"Canvas/Dialog/Locked", 0.25f, false, true},
        // Its own interactable group does not undo the one above.
        {"Canvas/Dialog/Locked/Inner", 0.25f, false, true},
        {"Canvas/Dialog/Locked/List/Strip", 0.25f, false, true},
        // A disabled group counts for nothing.
        {"Canvas/Off/Loose", 1.0f, true, true},
        {"Canvas/Decor", 1.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const engine::UiLayout::Element& e = ElementOf(c.path);
        EXPECT_FLOAT_EQ(e.alpha, c.alpha);
        EXPECT_EQ(e.interactable, c.interactable);
        EXPECT_EQ(e.blocksRaycasts, c.blocksRaycasts);
    }

    // Alphas written straight into the field are held to 0..1.
    Get<engine::CanvasGroup>("Canvas/Dialog").alpha = 4.0f;
    Get<engine::CanvasGroup>("Canvas/Dialog/Locked").alpha = NAN;
    layout.Compute(world, 1920, 1080);
    EXPECT_FLOAT_EQ(ElementOf("Canvas/Dialog/Ok").alpha, 1.0f);
    EXPECT_FLOAT_EQ(ElementOf("Canvas/Dialog/Locked/Inner").alpha, 0.0f);
}

TEST_F(CanvasGroupTest, HitTestsPassSeeThroughGroupsAndLeaveLockedOnesUnanswered) {
    struct Case {
        const char* name;
        Vector2 point;
        std::string graphic, target, scroll;
    };
    const Case cases[] = {
        {"through the see-through decor to the button behind", {200, 200}, "Behind", "Behind", ""},
        {"a faded dialog's button still answers", {700, 400}, "Ok", "Ok", ""},
        {"a locked button swallows the tap", {1000, 450}, "Inner", "", ""},
        {"a locked scroll view is not dragged", {1000, 600}, "List", "", ""},
        {"the locked panel itself", {1250, 400}, "Locked", "", ""},
        {"a disabled group changes nothing", {1600, 150}, "Loose", "Loose", ""},
        {"nothing under the decor", {1800, 1000}, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::UiHit hit = engine::HitTester::Test(layout, c.point);
        EXPECT_EQ(hit.element ? hit.element->object->Name() : "", c.graphic);
        EXPECT_EQ(NameOf(hit.target), c.target);
        EXPECT_EQ(NameOf(hit.scroll), c.scroll);
    }
}

TEST_F(CanvasGroupTest, APointerTapUnderALockedGroupClicksNothingButCodeStillCan) {
    engine::Input input;
    engine::UiPointerInput pointer;
    engine::UiLayout frameLayout;
    const auto step = [&] {
        world.GetTime().BeginFrame(1.0 / 60.0);
        input.BeginFrame();
        frameLayout.Compute(world, 1920, 1080);
        pointer.Update(input, frameLayout);
        world.RunUpdates();
    };
    const auto tap = [&](Vector2 at) {
        input.OnTouch(3, engine::TouchPhase::Began, at);
        step();
        input.OnTouch(3, engine::TouchPhase::Ended, at);
        step();
        step();
    };
    tap({1000, 450});  // Inner
    tap({200, 200});   // Behind, through the decor
    tap({700, 400});   // Ok
    EXPECT_EQ(Received(), (Calls{"A:Say behind", "A:Say ok"}));

    // The button's own rules are the code's: Click works under the locked group.
    Received().clear();
    EXPECT_TRUE(Get<engine::Button>("Canvas/Dialog/Locked/Inner").Click());
    EXPECT_EQ(Received(), Calls{"A:Say inner"});

    // Unlocked, the same tap clicks; locked while pressed, the release clicks nothing.
    Received().clear();
    auto& locked = Get<engine::CanvasGroup>("Canvas/Dialog/Locked");
    locked.SetInteractable(true);
    tap({1000, 450});
    input.OnTouch(3, engine::TouchPhase::Began, {1000, 450});
    step();
    locked.SetInteractable(false);
    input.OnTouch(3, engine::TouchPhase::Ended, {1000, 450});
    step();
    EXPECT_EQ(Received(), Calls{"A:Say inner"});

    // A drag under way lets go when its view's group is locked.
    locked.SetInteractable(true);
    auto& list = Get<engine::ScrollRect>("Canvas/Dialog/Locked/List");
    input.OnTouch(4, engine::TouchPhase::Began, {1000, 600});
    step();
    input.OnTouch(4, engine::TouchPhase::Moved, {960, 600});
    step();
    EXPECT_TRUE(list.IsDragging());
    locked.SetInteractable(false);
    input.OnTouch(4, engine::TouchPhase::Moved, {930, 600});
    step();
    EXPECT_FALSE(list.IsDragging());
    EXPECT_EQ(Get<engine::RectTransform>("Canvas/Dialog/Locked/List/Strip").anchoredPosition.x,
              -40.0f);
}

TEST_F(CanvasGroupTest, ThePainterFadesEveryColourOfAnElementAndDrawsLockedButtonsAsSuch) {
    engine::UiPainter painter;
    engine::UiDrawList list;
    const auto paint = [&] {
        layout.Compute(world, 1920, 1080);
        list.Clear();
        painter.Paint(layout, nullptr, nullptr, list);
    };
    paint();
    // Behind, Dialog, Ok, Locked, Inner, List, Loose, Decor: one quad each.
    ASSERT_EQ(list.QuadCount(), 8u);
    const auto color = [&](std::size_t quad) { return list.Vertices()[quad * 6].color; };
    using engine::Color;
    using engine::UiDrawList;
    using engine::UiPainter;
    using engine::UiPointerState;
    EXPECT_EQ(color(0), UiDrawList::PackColor({1, 1, 1, 1}));
    EXPECT_EQ(color(1), UiDrawList::PackColor({0, 0, 0, 0.5f}));
    EXPECT_EQ(color(2), UiDrawList::PackColor({1, 1, 1, 0.5f}));
    EXPECT_EQ(color(3), UiDrawList::PackColor({0.2f, 0.2f, 0.2f, 0.25f}));
    Color inner = UiPainter::Tint({1, 1, 1, 1}, UiPointerState::Normal, /*interactable=*/false);
    inner.a *= 0.25f;
    EXPECT_EQ(color(4), UiDrawList::PackColor(inner));
    EXPECT_EQ(color(6), UiDrawList::PackColor({1, 1, 1, 1}));

    // A rounded button's outline fades with its fill.
    auto& ok = Get<engine::Image>("Canvas/Dialog/Ok");
    ok.cornerRadius = 20.0f;
    ok.outlineWidth = 4.0f;
    ok.outlineColor = {1.0f, 0.0f, 0.0f, 1.0f};
    paint();
    const UiDrawList::Vertex& okVertex = list.Vertices()[2 * 6];
    EXPECT_EQ(okVertex.color, UiDrawList::PackColor({1, 1, 1, 0.5f}));
    EXPECT_EQ(okVertex.outlineColor, UiDrawList::PackColor({1, 0, 0, 0.5f}));

    // A group at 0 draws nothing of what is below it.
    Get<engine::CanvasGroup>("Canvas/Dialog").SetAlpha(0.0f);
    paint();
    EXPECT_EQ(list.QuadCount(), 3u);  // Behind, Loose, Decor
}

}  // namespace
}  // namespace ui_render_test
