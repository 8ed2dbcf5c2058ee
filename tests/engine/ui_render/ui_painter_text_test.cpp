// What the painter makes of a Text's outline and shadow, read from the draw list: the shadow
// under the outline under the glyphs, each in its colour, in the canvas's units.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "engine/ui/ui_scene.h"
#include "engine/ui_render/font_locator.h"
#include "engine/ui_render/ui_painter.h"
#include "ui_render_scene.h"

namespace ui_render_test {
namespace {

using engine::UiDrawList;
using engine::UiRect;
using engine::Vector2;

// Unlike a fixture with optional text, this one stops in SetUp if no font loads. The painter gets
// a null pointer input, as no pointer state matters to these texts.
class UiPainterTextTest : public ui_test::UiScene {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(font.Load(engine::FindFontFile(), error)) << error;
    }
    void Paint(int width, int height) {
        layout.Compute(world, width, height);
        list.Clear();
        painter.Paint(layout, nullptr, &font, list);
    }
    // Takes the quad's first and third vertices as its lowest and highest corners. That holds for
    // the upright quads of glyphs, outlines and shadows, and keeps the values exact for
    // comparison.
    UiRect Bounds(std::size_t quad) const {
        const auto& v = list.Vertices();
        return {v[quad * 6].position, v[quad * 6 + 2].position};
    }
    std::uint32_t ColorOf(std::size_t quad) const { return list.Vertices()[quad * 6].color; }
    // The text's own glyph quads, as the painter lays them out.
    std::vector<engine::GlyphQuad> Glyphs(const char* text, float size, const UiRect& box) {
        std::vector<engine::GlyphQuad> quads;
        // The alignment must be the one the painted Text uses. The scene that is compared with
        // these quads sets none, so Center stands for the default.
        font.Layout(text, size, box, engine::TextAlign::Center, quads);
        return quads;
    }

    engine::Font font;
    engine::UiLayout layout;
    engine::UiPainter painter;
    UiDrawList list;
};

// The given fields are appended after a comma, so the argument must not be empty or the JSON
// breaks. The text has two letters, hence quad counts in multiples of two.
std::string TextOf(const std::string& fields) {
    return R"({"type": "Text", "fields": {"text": "HI", "fontSize": 64, "color": [1, 1, 1, 1], )" +
           fields + "}}";
}

TEST_F(UiPainterTextTest, TheShadowLiesUnderTheOutlineUnderTheGlyphsScaledWithTheCanvas) {
    Load(SceneOf(
        {CanvasObject("Canvas"), Element("Title", "Canvas", At(100, 100, 800, 200),
                                         TextOf(R"("outlineWidth": 4, "outlineColor": [1, 0, 0, 1],
                                    "shadowColor": [0, 0, 0, 0.5], "shadowOffset": [6, -10])"))}));
    // At scale 0.5 everything halves together: the screen is 960 by 540, the font 32 pixels, the
    // outline 2, the shadow offset (3, -5) and the box runs from (50, 50) to (450, 150).
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(testing::Message() << "canvas scale " << scale);
        Paint(static_cast<int>(1920 * scale), static_cast<int>(1080 * scale));
        const auto glyphs =
            Glyphs("HI", 64 * scale, {{100 * scale, 100 * scale}, {900 * scale, 300 * scale}});
        ASSERT_EQ(glyphs.size(), 2u);
        // The quads are grouped by layer, not by letter: 0 and 1 are shadows, 2 and 3 outlines, 4
        // and 5 glyphs. The order keeps one letter's shadow or outline from covering its
        // neighbour's glyph.
        ASSERT_EQ(list.QuadCount(), 6u) << "shadow, outline and glyph of each letter";
        const Vector2 offset = Vector2(6, -10) * scale;
        for (std::size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(testing::Message() << "letter " << i);
            engine::GlyphQuad rim;
            ASSERT_TRUE(font.Outline(glyphs[i], 4 * scale, rim));
            // With an outline on, the shadow takes the widened shape of the outline, not that of
            // the bare glyph, and is moved by the scaled offset.
            EXPECT_EQ(Bounds(i), (UiRect{rim.screen.min + offset, rim.screen.max + offset}));
            EXPECT_EQ(ColorOf(i), UiDrawList::PackColor({0, 0, 0, 0.5f}));
            EXPECT_EQ(Bounds(2 + i), rim.screen);
            EXPECT_EQ(ColorOf(2 + i), UiDrawList::PackColor({1, 0, 0, 1}));
            EXPECT_EQ(Bounds(4 + i), glyphs[i].screen);
            EXPECT_EQ(ColorOf(4 + i), UiDrawList::PackColor({1, 1, 1, 1}));
            // The outline is wider than its glyph by about the width on each side.
            EXPECT_NEAR(rim.screen.Width() - glyphs[i].screen.Width(), 2 * (4 + 1) * scale,
                        2.0f * scale);
        }
        EXPECT_EQ(list.Commands().size(), 1u) << "all from one atlas";
    }
}

TEST_F(UiPainterTextTest, EachEffectDrawsOnlyWhenItShows) {
    // TextOf needs some field. The alignment has no bearing on this test, which counts quads and
    // compares them only with each other.
    Load(SceneOf({CanvasObject("Canvas"), Element("Title", "Canvas", At(100, 100, 800, 200),
                                                  TextOf(R"("alignment": 1)"))}));
    engine::Text& title = Get<engine::Text>("Canvas/Title");
    EXPECT_EQ(title.outlineWidth, 0.0f) << "off unless asked for";
    EXPECT_EQ(title.shadowColor.a, 0.0f);
    const engine::Color clear{0, 0, 0, 0}, black{0, 0, 0, 1};
    struct Case {
        const char* name;
        float outlineWidth;
        engine::Color outline, shadow;
        Vector2 shadowOffset;
        std::size_t quadsPerLetter;
    };
    // An effect that could not be seen must cost no quads: a clear colour drops the outline even
    // at width 3, and a shadow with no offset would lie hidden behind its own glyphs. With both
    // effects on, each letter takes 3 quads, so 6 in all.
    const Case cases[] = {
        {"neither", 0, black, clear, {2, -2}, 1},
        {"a shadow of the glyphs", 0, black, black, {2, -2}, 2},
        {"a shadow without an offset", 0, black, black, {0, 0}, 1},
        {"a clear outline", 3, clear, clear, {2, -2}, 1},
        {"an outline", 3, black, clear, {2, -2}, 2},
        {"both", 3, black, black, {2, -2}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The component is changed in place, and the next Paint has to pick up the new values
        // without the scene being loaded again.
        title.outlineWidth = c.outlineWidth;
        title.outlineColor = c.outline;
        title.shadowColor = c.shadow;
        title.shadowOffset = c.shadowOffset;
        Paint(1920, 1080);
        EXPECT_EQ(list.QuadCount(), 2 * c.quadsPerLetter);
    }
    // The shadow of plain glyphs is the glyphs moved by the offset.
    title.outlineWidth = 0;
    title.shadowColor = black;
    title.shadowOffset = {2, -2};
    Paint(1920, 1080);
    // Without an outline the shadows are quads 0 and 1 and the glyphs 2 and 3, so quads 0 and 2
    // below belong to the same letter.
    ASSERT_EQ(list.QuadCount(), 4u);
    EXPECT_EQ(Bounds(0).min, Bounds(2).min + Vector2(2, -2));

    // A frame like the last bakes nothing and allocates nothing.
    title.outlineWidth = 3;
    // This paint adds the outline quads, still black from the last case, and may grow the list or
    // bake glyphs. The numbers are taken after it, so that only the identical repeat is judged.
    Paint(1920, 1080);
    const std::size_t capacity = list.Vertices().capacity();
    const std::uint32_t version = font.GetAtlas(font.AtlasCount() - 1).version;
    Paint(1920, 1080);
    EXPECT_EQ(list.Vertices().capacity(), capacity);
    EXPECT_EQ(font.GetAtlas(font.AtlasCount() - 1).version, version);
}

}  // namespace
}  // namespace ui_render_test
