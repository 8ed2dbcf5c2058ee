// What the painter makes of an Image beyond a flat rect, read from the draw list: sprites and
// their texture coordinates, sliced sprites whose corners keep their size, rounded rectangles
// with an outline, and the warning for a sprite that has no file.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_scene.h"
#include "engine/ui_render/sprite_atlas.h"
#include "engine/ui_render/ui_painter.h"
#include "sprite_files.h"
#include "ui_render_scene.h"

namespace ui_render_test {
namespace {

using engine::Color;
using engine::UiDrawList;
using engine::UiRect;
using engine::Vector2;
using engine::Vector4;

// Paints a scene into a draw list and checks the vertices there, so sprites, slices and shapes are
// tested without GL. Quads are numbered in the order the elements are painted.
class UiPainterImageTest : public ui_test::UiScene {
protected:
    // The sprites member is built from the folder path before this body writes the files, so they
    // need to exist just by the time a sprite is looked up. The largest colour value is 11 * 20 =
    // 220, which fits a byte.
    UiPainterImageTest() {
        // A 12 × 10 picture, and the same sliced with a different inset on every side.
        const auto rgba = Picture(12, 10, [](int x, int y) {
            return Rgba8(static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 20), 0,
                         255);
        });
        WritePng(folder / "sprites" / "ui" / "icon.png", 12, 10, rgba);
        WritePng(folder / "sprites" / "ui" / "frame.png", 12, 10, rgba);
        // The order is left, bottom, right, top, in texels. Four different numbers make a swapped
        // side show up; icon has no such file and so no border.
        WriteText(folder / "sprites" / "ui" / "frame.json", R"({"border": [3, 2, 4, 1]})");
        painter.SetSprites(&sprites);
    }

    // Lays out and paints the world on a screen of this size.
    void Paint(int width = 1920, int height = 1080) {
        layout.Compute(world, width, height);
        // Without this the list would still hold the previous frame's quads, and the quad numbers
        // and counts in the tests would be wrong.
        list.Clear();
        painter.Paint(layout, nullptr, nullptr, list);
    }
    // Quads are stored as six vertices without an index buffer, so corner 3 is the last of its
    // six: corner 3 of quad 2 is vertex 2 * 6 + 5 = 17.
    const UiDrawList::Vertex& Vertex(std::size_t quad, int corner) const {
        // AddRect's and AddSprite's triangles: corners 0 1 2, 0 2 3 (bottom-left first).
        const int at[4] = {0, 1, 2, 5};
        return list.Vertices()[quad * 6 + at[corner]];
    }
    UiRect Bounds(std::size_t quad) const {
        return {Vertex(quad, 0).position, Vertex(quad, 2).position};
    }
    // The texels at a quad's top-left and bottom-right corners.
    UiRect Texels(std::size_t quad) const { return {Vertex(quad, 3).texel, Vertex(quad, 1).texel}; }
    // Gives the tests the sprite's real place in the atlas, so expected texels are worked out from
    // texMin and texMax and do not depend on how the atlas is packed.
    const engine::Sprite& SpriteNamed(const char* name) {
        const engine::Sprite* s = sprites.Find(name);
        if (!s) throw std::runtime_error(std::string("no sprite ") + name);
        return *s;
    }

    // The painter is given a pointer to this atlas. Declared before the painter, it is destroyed
    // after it.
    engine::SpriteAtlas sprites{folder / "sprites"};
    engine::UiLayout layout;
    engine::UiPainter painter;
    UiDrawList list;
};

// Writes an Image component as JSON; more holds further fields without a leading comma. With
// "imageType": 1 the fields become {"sprite": "ui/frame", "imageType": 1}.
std::string SpriteImage(const std::string& sprite, const std::string& more = "") {
    return R"({"type": "Image", "fields": {"sprite": ")" + sprite + "\"" +
           (more.empty() ? "" : ", " + more) + "}}";
}

TEST_F(UiPainterImageTest, ASimpleSpriteIsOneTintedQuadOfItsTexelsAndFillCutsIt) {
    Load(SceneOf({CanvasObject("Canvas"),
                  Element("Icon", "Canvas", At(100, 100, 200, 100),
                          SpriteImage("ui/icon", R"("color": [1, 0.5, 0.25, 1])"))}));
    Paint(960, 540);
    const engine::Sprite& icon = SpriteNamed("ui/icon");
    ASSERT_EQ(list.QuadCount(), 1u);
    ASSERT_EQ(list.Commands().size(), 1u);
    EXPECT_EQ(list.Commands()[0].texture, UiDrawList::kSpriteTexture);
    // The canvas scale is 960 / 1920 = 0.5, so x 100..300 and y 100..200 in units become 50..150
    // and 50..100 in pixels.
    EXPECT_EQ(Bounds(0), (UiRect{{50, 50}, {150, 100}}));
    EXPECT_EQ(Texels(0), (UiRect{icon.texMin, icon.texMax})) << "the picture's top at the top";
    EXPECT_EQ(Vertex(0, 0).color, UiDrawList::PackColor({1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(Vertex(0, 0).shape, Vector4(0.0f)) << "no rounded shape";

    Get<engine::Image>("Canvas/Icon").SetFillAmount(0.25f);
    Paint(960, 540);
    ASSERT_EQ(list.QuadCount(), 1u);
    // A quarter of the 100 pixel width is 25, and a quarter of the 12 texel width is 3: rect and
    // texels are cut together, so the picture is cropped and not squeezed.
    EXPECT_EQ(Bounds(0), (UiRect{{50, 50}, {75, 100}}));
    EXPECT_EQ(Texels(0), (UiRect{icon.texMin, {icon.texMin.x + 3, icon.texMax.y}}));
}

// Checks all nine pieces against four cuts along each axis, at two canvas scales. The texel cuts
// stay the same at both scales and just the screen cuts change.
TEST_F(UiPainterImageTest, ASlicedSpriteKeepsItsCornersAtTheirSizeScaledWithTheCanvas) {
    Load(SceneOf({CanvasObject("Canvas"), Element("Panel", "Canvas", At(100, 100, 400, 200),
                                                  SpriteImage("ui/frame", R"("imageType": 1)"))}));
    const engine::Sprite& frame = SpriteNamed("ui/frame");
    ASSERT_EQ(frame.border, (engine::SpriteBorder{3, 2, 4, 1}));
    const Vector2 t0 = frame.texMin, t1 = frame.texMax;
    // Texel columns and rows of the cuts, bottom row first (atlas rows run top-down).
    const float us[4] = {t0.x, t0.x + 3, t1.x - 4, t1.x};
    // Runs from the larger v to the smaller, because screen y goes up while atlas rows go down:
    // the bottom border of 2 is measured from t1.y, the top one of 1 from t0.y.
    const float vs[4] = {t1.y, t1.y - 2, t0.y + 1, t0.y};
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(testing::Message() << "canvas scale " << scale);
        Paint(static_cast<int>(1920 * scale), static_cast<int>(1080 * scale));
        // On the screen the border is 3, 2, 4, 1 canvas units: pixels times the scale,
        // whatever the rect's size.
        const float xs[4] = {100 * scale, 103 * scale, 496 * scale, 500 * scale};
        // At scale 0.5 the bottom-left corner covers 1.5 × 1 pixels, from (50, 50) to (51.5, 51),
        // and still shows 3 × 2 texels.
        const float ys[4] = {100 * scale, 102 * scale, 299 * scale, 300 * scale};
        ASSERT_EQ(list.QuadCount(), 9u);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
                const std::size_t q = static_cast<std::size_t>(row * 3 + column);
                EXPECT_EQ(Bounds(q),
                          (UiRect{{xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}}));
                // Texels starts at the quad's top-left, so the upper cut, vs[row + 1], comes first
                // as the minimum.
                EXPECT_EQ(Texels(q),
                          (UiRect{{us[column], vs[row + 1]}, {us[column + 1], vs[row]}}));
            }
        }
    }
}

TEST_F(UiPainterImageTest, ARectSmallerThanItsBordersShrinksThemAlikeAndOtherwiseDrawsWhole) {
    // The three images give quads in this order: nine for Narrow, then one each for Simple and
    // Borderless. Simple uses the sprite that has a border but does not ask for slicing;
    // Borderless asks for slicing without having a border.
    Load(SceneOf({CanvasObject("Canvas"),
                  Element("Narrow", "Canvas", At(100, 100, 14, 200),
                          SpriteImage("ui/frame", R"("imageType": 1)")),
                  Element("Simple", "Canvas", At(300, 100, 50, 50), SpriteImage("ui/frame")),
                  Element("Borderless", "Canvas", At(400, 100, 50, 50),
                          SpriteImage("ui/icon", R"("imageType": 1)"))}));
    Paint();
    // Narrow: 14 units hold its borders of 3 + 4 as they are.
    ASSERT_EQ(list.QuadCount(), 9u + 1u + 1u);
    EXPECT_EQ(Bounds(0), (UiRect{{100, 100}, {103, 102}}));
    EXPECT_EQ(Bounds(9), (UiRect{{300, 100}, {350, 150}})) << "simple: the whole sprite";
    EXPECT_EQ(Bounds(10), (UiRect{{400, 100}, {450, 150}})) << "sliced without a border";

    Get<engine::RectTransform>("Canvas/Narrow").sizeDelta = {3.5f, 200};
    Paint();
    // 3.5 units across borders of 3 + 4: each shrinks to half, the middle column is gone.
    ASSERT_EQ(list.QuadCount(), 6u + 1u + 1u);
    // The factor is 3.5 / (3 + 4) = 0.5, giving 1.5 units on the left from 100 and 2 on the right
    // from 101.5. The height of 200 still holds all three rows, so 3 rows of 2 columns leave 6
    // quads.
    for (std::size_t q = 0; q < 6; ++q) {
        const UiRect b = Bounds(q);
        EXPECT_TRUE(b.min.x == 100.0f || b.min.x == 101.5f) << b.min.x;
        EXPECT_EQ(b.Width(), b.min.x == 100.0f ? 1.5f : 2.0f);
    }
}

// Two images ask for the same missing sprite over three frames, six attempts in all, and a single
// warning is expected, naming the first image.
TEST_F(UiPainterImageTest, ASpriteWithoutAFileDrawsItsColourAfterOneWarningNamingIt) {
    Load(SceneOf({CanvasObject("Canvas"),
                  Element("Ghost", "Canvas", At(100, 100, 200, 100),
                          SpriteImage("ui/ghost", R"("color": [0, 1, 0, 1])")),
                  Element("Twin", "Canvas", At(400, 100, 200, 100), SpriteImage("ui/ghost")),
                  Element("Disc", "Canvas", At(700, 100, 100, 100), SpriteImage("circle"))}));
    // The counts below must not include messages logged by earlier tests.
    engine::Log::ClearMemory();
    for (int frame = 0; frame < 3; ++frame) {
        Paint();
        // Ghost and Twin take one quad each, so more than two shows that the disc was drawn as
        // well.
        ASSERT_GT(list.QuadCount(), 2u);
        EXPECT_EQ(Bounds(0), (UiRect{{100, 100}, {300, 200}}));
        EXPECT_EQ(Vertex(0, 0).color, UiDrawList::PackColor({0, 1, 0, 1}));
        EXPECT_EQ(list.Commands()[0].texture, UiDrawList::kWhiteTexture);
    }
    // Counted by the sprite's name alone, so a second message in different wording would be caught
    // too.
    EXPECT_EQ(engine::Log::Count("ui/ghost"), 1u) << testing::PrintToString(engine::Log::Tail(5));
    EXPECT_EQ(engine::Log::Count("no sprite 'ui/ghost'"), 1u);
    EXPECT_EQ(engine::Log::Count("the Image of 'Canvas/Ghost' draws its plain colour"), 1u);
    EXPECT_EQ(engine::Log::Count("circle"), 0u) << "a built-in shape is never looked for";
}

// The list carries radius, outline and half size in pixels, not canvas units: at half scale a
// radius of 40 becomes 20 and an outline of 6 becomes 3.
TEST_F(UiPainterImageTest, ARoundedRectIsOneQuadThatCarriesItsShapeInPixels) {
    const std::string rounded =
        R"("color": [0, 0, 1, 1], "cornerRadius": 40, "outlineWidth": 6, "outlineColor": [1, 1, 1, 1])";
    Load(SceneOf({CanvasObject("Canvas"),
                  Element("Card", "Canvas", At(100, 100, 400, 200), ImageOf(0, 0, 1, 1, rounded)),
                  Element("Pill", "Canvas", At(600, 100, 400, 200),
                          ImageOf(0, 0, 1, 1, R"("cornerRadius": 1000)")),
                  Element("Off", "Canvas", At(1100, 100, 400, 200),
                          R"({"type": "Button", "fields": {"interactable": false}}, )" +
                              ImageOf(0, 0, 1, 1, rounded))}));
    Paint(960, 540);  // half scale: the card is 200 × 100 pixels from (50, 50)
    ASSERT_EQ(list.QuadCount(), 3u);
    EXPECT_EQ(Bounds(0), (UiRect{{49, 49}, {251, 151}})) << "a pixel beyond the rect all round";
    for (std::size_t i = 0; i < 6; ++i) {
        // All six vertices must hold the same shape and colours, so that interpolation leaves them
        // constant over the quad. The texel differs at each corner and interpolates to a pixel's
        // offset from the rect's centre (150, 100).
        const UiDrawList::Vertex& v = list.Vertices()[i];
        EXPECT_EQ(v.shape, Vector4(100, 50, 20, 3)) << "half size, radius, outline";
        EXPECT_EQ(v.texel, v.position - Vector2(150, 100)) << "from the centre";
        EXPECT_EQ(v.color, UiDrawList::PackColor({0, 0, 1, 1}));
        EXPECT_EQ(v.outlineColor, UiDrawList::PackColor({1, 1, 1, 1}));
    }
    EXPECT_EQ(list.Commands()[0].texture, UiDrawList::kShapeTexture);
    // A radius of 1000 units would be 500 pixels; it is held to half the shorter side, min(100,
    // 50) = 50.
    EXPECT_EQ(Vertex(1, 0).shape, Vector4(100, 50, 50, 0)) << "the radius stops at a semicircle";
    // The expected colours come from the painter's own Tint, so this checks that the disabled tint
    // reaches both fill and outline, not which shade it is.
    EXPECT_EQ(Vertex(2, 0).color, UiDrawList::PackColor(engine::UiPainter::Tint(
                                      {0, 0, 1, 1}, engine::UiPointerState::Normal, false)));
    EXPECT_EQ(Vertex(2, 0).outlineColor, UiDrawList::PackColor(engine::UiPainter::Tint(
                                             {1, 1, 1, 1}, engine::UiPointerState::Normal, false)))
        << "a greyed-out button fades its outline too";

    // A fill amount cuts the quad and keeps the shape: the right corners are not squeezed in.
    Get<engine::Image>("Canvas/Card").SetFillAmount(0.5f);
    Paint(960, 540);
    // The cut falls at the rect's middle, 50 + 0.5 * 200 = 150, while the other three sides keep
    // their extra pixel.
    EXPECT_EQ(Bounds(0), (UiRect{{49, 49}, {150, 151}}));
    EXPECT_EQ(Vertex(0, 0).shape, Vector4(100, 50, 20, 3));
    // Still measured from the centre of the uncut rect, giving (-101, -51); a centre taken from
    // the cut quad would move the rounded corners.
    EXPECT_EQ(Vertex(0, 0).texel, Vector2(49, 49) - Vector2(150, 100));
}

}  // namespace
}  // namespace ui_render_test
