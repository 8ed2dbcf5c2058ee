// What the painter makes of each element, read from the draw list: button tints that follow the
// pointer, the toggle's check mark, the scroll bar's handle, text scaled with its canvas.

#include "engine/ui_render/ui_painter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_scene.h"
#include "engine/ui_render/font_locator.h"
#include "ui_render_scene.h"

namespace ui_render_test {
namespace {

using engine::Color;
using engine::UiDrawList;
using engine::UiPainter;
using engine::UiPointerState;
using engine::UiRect;

// Each quad is six consecutive vertices, so quad 2 covers indices 12 to 17. The box grows over all
// six instead of trusting two corners, which keeps it right for slanted quads and for any vertex
// order. The index is not checked, so callers assert QuadCount first.
UiRect QuadBounds(const UiDrawList& list, std::size_t quad) {
    const auto& v = list.Vertices();
    UiRect r{v[quad * 6].position, v[quad * 6].position};
    for (std::size_t i = quad * 6; i < quad * 6 + 6; ++i) {
        r.min = glm::min(r.min, v[i].position);
        r.max = glm::max(r.max, v[i].position);
    }
    return r;
}

// Reads the first of the quad's six vertices and lets it stand for the whole quad, so it suits
// quads of a single colour.
std::uint32_t QuadColor(const UiDrawList& list, std::size_t quad) {
    return list.Vertices()[quad * 6].color;
}

// The font stays unloaded unless a test loads it, and Paint then hands the painter a null font.
// That is why a test without a font counts no quads for its texts.
class UiPainterTest : public ui_test::UiScene {
protected:
    // Lays out and paints the world on a screen of this size.
    void Paint(int width = 1920, int height = 1080) {
        // The layout comes first because the painter reads its rectangles from it. The list is
        // cleared so that the quad counts and indices in the tests describe this paint alone.
        layout.Compute(world, width, height);
        list.Clear();
        painter.Paint(layout, &pointer, font.IsLoaded() ? &font : nullptr, list);
    }
    // Runs one frame of pointer input: the events are handed in, BeginFrame takes them up, and
    // Update then tests them against a fresh layout. The screen has the canvas's default reference
    // size, so positions here are canvas units as well as pixels.
    void Pointer(engine::Vector2 at, bool down) {
        input.OnMouseMove(at);
        input.OnMouseButton(0, down);
        input.BeginFrame();
        layout.Compute(world, 1920, 1080);
        pointer.Update(input, layout);
    }

    engine::Input input;
    engine::UiPointerInput pointer;
    engine::UiLayout layout;
    engine::UiPainter painter;
    engine::UiDrawList list;
    engine::Font font;
};

TEST(UiPainterTintTest, HoverLightensPressDarkensAndNotInteractableFades) {
    const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    struct Case {
        const char* name;
        UiPointerState state;
        bool interactable;
        Color wanted;
    };
    // With every colour channel at 0.5, hover gives 1.25 times the value (0.625), a press 0.7
    // times (0.35) and not interactable 0.78 times (0.39). Alpha drops only in the last, to half.
    // The final case pins the precedence: a button that is not interactable gets the same faded
    // tint even while hovered.
    const Case cases[] = {
        {"normal", UiPointerState::Normal, true, grey},
        {"hovered", UiPointerState::Hovered, true, {0.625f, 0.625f, 0.625f, 1.0f}},
        {"pressed", UiPointerState::Pressed, true, {0.35f, 0.35f, 0.35f, 1.0f}},
        {"not interactable", UiPointerState::Normal, false, {0.39f, 0.39f, 0.39f, 0.5f}},
        {"not interactable wins over hover",
         UiPointerState::Hovered,
         false,
         {0.39f, 0.39f, 0.39f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Color tint = UiPainter::Tint(grey, c.state, c.interactable);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(tint[i], c.wanted[i], 1e-5f);
    }
}

TEST_F(UiPainterTest, AButtonsImageFollowsThePointersStateAndAPlainImageDoesNot) {
    Load(SceneOf({CanvasObject("Canvas"),
                  Element("Play", "Canvas", At(100, 100, 200, 100),
                          R"({"type": "Button"}, )" + ImageOf(0.5f, 0.5f, 0.5f)),
                  Element("Plain", "Canvas", At(400, 100, 200, 100), ImageOf(0.5f, 0.5f, 0.5f)),
                  Element("Bare", "Canvas", At(700, 100, 200, 100),
                          R"({"type": "Button"}, {"type": "Text"})")}));
    const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    struct Case {
        const char* name;
        engine::Vector2 at;
        bool down;
        UiPointerState play;
    };
    // The cases share one pointer and depend on their order. The button pressed over Play in the
    // second is still held in the third, when the pointer has moved onto Plain, and is released
    // there in the fourth.
    const Case cases[] = {
        {"hovered", {150, 150}, false, UiPointerState::Hovered},
        {"pressed", {150, 150}, true, UiPointerState::Pressed},
        {"held off the button", {500, 150}, true, UiPointerState::Normal},
        {"let go elsewhere", {500, 150}, false, UiPointerState::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pointer(c.at, c.down);
        Paint();
        // Play's image, then Plain's; Bare has no image and no text (no font loaded here).
        ASSERT_EQ(list.QuadCount(), 2u);
        // Both sides go through PackColor, so the comparison is exact despite the rounding of
        // packed channels.
        EXPECT_EQ(QuadColor(list, 0), UiDrawList::PackColor(UiPainter::Tint(grey, c.play, true)));
        EXPECT_EQ(QuadColor(list, 1), UiDrawList::PackColor(grey));
    }
    // A button without an image shows a wash while the pointer is on it.
    Pointer({750, 150}, false);
    Paint();
    // Bare's wash comes as a third quad, after the two images, and covers the button's whole rect.
    ASSERT_EQ(list.QuadCount(), 3u);
    EXPECT_EQ(QuadBounds(list, 2), (UiRect{{700, 100}, {900, 200}}));
}

TEST_F(UiPainterTest, AToggleDrawsItsBoxAtTheLeftAndACheckMarkInItOnlyWhileOn) {
    Load(SceneOf({CanvasObject("Canvas"),
                  Element("Sound", "Canvas", At(100, 100, 300, 60), R"({"type": "Toggle"})")}));
    Paint();
    ASSERT_EQ(list.QuadCount(), 1u);
    // The box is a square with the side of the rect's height: the rect is 300 by 60, so it runs
    // from x 100 to 160 and leaves the rest of the width free.
    const UiRect box{{100, 100}, {160, 160}};
    EXPECT_EQ(QuadBounds(list, 0), box);

    Get<engine::Toggle>("Canvas/Sound").SetIsOn(true);
    Paint();
    ASSERT_EQ(list.QuadCount(), 3u) << "the box and the mark's two strokes";
    for (std::size_t q = 1; q < 3; ++q) {
        const UiRect stroke = QuadBounds(list, q);
        // Intersecting with the box leaves a stroke unchanged only if it lies wholly inside.
        EXPECT_EQ(stroke.Intersect(box), stroke) << "the mark stays inside its box";
        // The area of the stroke's bounds must exceed 60 square units, so a stroke collapsed to a
        // point or a level line would not pass.
        EXPECT_GT(stroke.Width() * stroke.Height(), 60.0f);
    }
}

TEST_F(UiPainterTest, AScrollbarsHandleIsSizeLongAtValueAlongTheLongerSide) {
    Load(SceneOf({CanvasObject("Canvas"),
                  Element("Across", "Canvas", At(0, 0, 400, 20), R"({"type": "Scrollbar"})"),
                  Element("Down", "Canvas", At(1000, 0, 20, 400),
                          R"({"type": "Scrollbar"}, )" + ImageOf(1, 1, 1))}));
    struct Case {
        float size, value;
        UiRect across, down;
    };
    // The handle is size times the track long and starts at value times the length left over. For
    // size 0.25 on a track of 400 it is 100 long with 300 to travel, so value 0.5 starts it at
    // 150. Size 1 leaves no travel, which is why value 0.7 changes nothing. Down does the same
    // along y, its longer side.
    const Case cases[] = {
        {0.25f, 0.0f, {{0, 0}, {100, 20}}, {{1000, 0}, {1020, 100}}},
        {0.25f, 1.0f, {{300, 0}, {400, 20}}, {{1000, 300}, {1020, 400}}},
        {0.25f, 0.5f, {{150, 0}, {250, 20}}, {{1000, 150}, {1020, 250}}},
        {1.0f, 0.7f, {{0, 0}, {400, 20}}, {{1000, 0}, {1020, 400}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << ", value " << c.value);
        for (const char* bar : {"Canvas/Across", "Canvas/Down"}) {
            Get<engine::Scrollbar>(bar).SetSize(c.size);
            Get<engine::Scrollbar>(bar).SetValue(c.value);
        }
        Paint();
        // Across: default track, handle; Down: its white image as the track, handle.
        ASSERT_EQ(list.QuadCount(), 4u);
        EXPECT_EQ(QuadBounds(list, 0), (UiRect{{0, 0}, {400, 20}}));
        EXPECT_EQ(QuadBounds(list, 1), c.across);
        EXPECT_EQ(QuadBounds(list, 3), c.down);
    }
    // A light handle on the dim default track, a dark one on the white track.
    const auto luminance = [](std::uint32_t rgba) { return rgba & 0xFF; };
    EXPECT_GT(luminance(QuadColor(list, 1)), 128u);
    EXPECT_LT(luminance(QuadColor(list, 3)), 128u);
}

TEST_F(UiPainterTest, CircleAndRingSpritesAreShapesInsideTheirRect) {
    Load(
        SceneOf({CanvasObject("Canvas"),
                 Element("Disc", "Canvas", At(100, 100, 200, 200),
                         R"({"type": "Image", "fields": {"sprite": "circle", "fillAmount": 0.2}})"),
                 Element("Band", "Canvas", At(600, 100, 400, 200),
                         R"({"type": "Image", "fields": {"sprite": "ring"}})")}));
    Paint();
    struct Shape {
        const char* name;
        engine::Vector2 centre, radius;
        float innermost;  // the least distance from the centre, as a fraction of the radius
    };
    // Centres and radii follow from the rects above: Band starts at (600, 100) and measures 400 by
    // 200, so its centre is (800, 200) and its radii are 200 and 100. The ring's vertices must
    // stay outside 0.84 of the radius, while the circle may reach its centre.
    const Shape shapes[] = {{"circle", {200, 200}, {100, 100}, 0.0f},
                            {"ring", {800, 200}, {200, 100}, 0.84f}};
    const auto& vertices = list.Vertices();
    ASSERT_GT(vertices.size(), 0u);
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // The bounds start inside out, so the first vertex that counts sets both corners.
        UiRect bounds{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        int count = 0;
        for (const UiDrawList::Vertex& v : vertices) {
            // Dividing by the radius of each axis turns the ellipse into a unit circle, so one
            // distance test serves both shapes. Band's rightmost point (1000, 200) becomes (1, 0),
            // at distance 1.
            const engine::Vector2 unit = (v.position - shape.centre) / shape.radius;
            const float distance = glm::length(unit);
            // The shapes share one vertex list and are told apart by distance alone. They lie far
            // enough apart for that: Band's nearest edge, at x 600, is 4 radii from the disc's
            // centre.
            if (distance > 1.01f) continue;  // the other shape's
            ++count;
            EXPECT_GE(distance, shape.innermost - 1e-3f);
            bounds.min = glm::min(bounds.min, v.position);
            bounds.max = glm::max(bounds.max, v.position);
        }
        ASSERT_GT(count, 0);
        // The whole ellipse, whatever the fill amount: it reaches the rect's four sides.
        EXPECT_NEAR(bounds.min.x, shape.centre.x - shape.radius.x, 0.5f);
        EXPECT_NEAR(bounds.max.x, shape.centre.x + shape.radius.x, 0.5f);
        EXPECT_NEAR(bounds.min.y, shape.centre.y - shape.radius.y, 0.5f);
        EXPECT_NEAR(bounds.max.y, shape.centre.y + shape.radius.y, 0.5f);
    }
}

TEST_F(UiPainterTest, TextTakesItsColourAndScalesWithTheCanvas) {
    std::string error;
    // The glyph checks need a real typeface, so a failed load ends the test here with the loader's
    // message.
    ASSERT_TRUE(font.Load(engine::FindFontFile(), error)) << error;
    Load(SceneOf({CanvasObject("Canvas"),
                  Element("Title", "Canvas", At(100, 100, 800, 200),
                          R"({"type": "Text", "fields": {"text": "H", "fontSize": 100,
                              "color": [1, 0.5, 0, 1]}})")}));
    Paint(1920, 1080);
    ASSERT_EQ(list.QuadCount(), 1u);
    const float full = QuadBounds(list, 0).Height();
    EXPECT_EQ(QuadColor(list, 0), UiDrawList::PackColor({1, 0.5f, 0, 1}));
    // A glyph has to sample the font's atlas; drawn with the white texture it would be a plain
    // block.
    EXPECT_NE(list.Commands().front().texture, UiDrawList::kWhiteTexture);
    EXPECT_NEAR(full, 73.0f, 3.0f) << "DejaVu's capital H stands 0.73 em";

    Paint(960, 540);
    ASSERT_EQ(list.QuadCount(), 1u);
    // Half the screen size halves the canvas scale, so the 100 unit text is drawn at 50 pixels and
    // its H stands about 36.5 high.
    EXPECT_NEAR(QuadBounds(list, 0).Height(), full / 2, 1.5f);

    // Painting the same screen again reuses the list's storage and bakes nothing new.
    const std::size_t capacity = list.Vertices().capacity();
    // Read after the first half-size paint, so whatever that size needed baking is already in the
    // number and only the repeated paint is measured.
    const std::uint32_t version = font.GetAtlas(font.AtlasCount() - 1).version;
    Paint(960, 540);
    EXPECT_EQ(list.Vertices().capacity(), capacity);
    EXPECT_EQ(font.GetAtlas(font.AtlasCount() - 1).version, version);
}

}  // namespace
}  // namespace ui_render_test
