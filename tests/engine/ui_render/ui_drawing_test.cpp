// The interface's drawing through GL, read back pixel by pixel from the test scene
// tests/common/assets/scenes/ui_drawing.json: sprites in their colours, a sliced panel whose
// corners keep their size when it is stretched, a rounded rectangle's corner and outline, text
// rimmed by its outline; and the sprite atlas sent to GL only when it changes.

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui_render/ui_renderer.h"
#include "ui_gl_fixture.h"
#include "ui_render_scene.h"

namespace ui_render_test {
namespace {

using engine::Vector4;

constexpr Vector4 kRed{255, 0, 0, 255};
constexpr Vector4 kGreen{0, 255, 0, 255};
constexpr Vector4 kBlue{0, 0, 255, 255};
constexpr Vector4 kWhite{255, 255, 255, 255};
constexpr Vector4 kBlack{0, 0, 0, 255};

std::string ReadScene(const char* name) {
    std::ifstream in(std::string(HS_TEST_ASSETS) + "/scenes/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsRed(const Vector4& p) {
    return p.r > 200 && p.g < 60 && p.b < 60;
}

class UiDrawingTest : public UiGlTest {
protected:
    void SetUp() override {
        UiGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(ui.Init(error)) << error;
        ASSERT_TRUE(ui.GetFont().IsLoaded());
    }
    Pixels Draw() {
        ClearToBlack();
        layout.Compute(world, kWidth, kHeight);
        ui.Draw(layout);
        return ReadPixels();
    }

    engine::UiLayout layout;
    engine::UiRenderer ui{{.fontFile = {}, .spriteFolder = HS_TEST_ASSETS "/sprites"}};
};

TEST_F(UiDrawingTest, ASpriteShowsItsColoursWhereItLandsTintedByItsImage) {
    Load(ReadScene("ui_drawing.json"));
    const Pixels frame = Draw();
    // The quadrants sprite over x 4..44, y 56..96: red bottom-left, green bottom-right, blue
    // top-left, white top-right; the tinted copy 44 pixels to the right at half brightness.
    struct Case {
        int x, y;
        Vector4 plain;
    };
    const Case cases[] = {{14, 66, kRed}, {34, 66, kGreen}, {14, 86, kBlue}, {34, 86, kWhite}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
        EXPECT_EQ(frame.At(c.x, c.y), c.plain);
        const Vector4 tinted = frame.At(c.x + 44, c.y);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(tinted[i], c.plain[i] * 0.5f, 2.0f);
    }
    EXPECT_EQ(frame.At(2, 66), kBlack) << "nothing left of it";
}

TEST_F(UiDrawingTest, ASlicedPanelKeepsItsCornersAtTheirSizeWhenStretched) {
    Load(ReadScene("ui_drawing.json"));
    const Pixels frame = Draw();
    // The frame sprite is 16 × 16, sliced at 4: red corners, green edges, a blue middle. Drawn
    // 32 × 44 from (92, 52) and 68 × 44 from (128, 52); stretched whole, the wide one's
    // corner would be 17 pixels across.
    struct Panel {
        const char* name;
        int x0, y0, x1, y1;
    };
    const Panel panels[] = {{"small", 92, 52, 124, 96}, {"wide", 128, 52, 196, 96}};
    const auto redRun = [&](int x, int y, int dx, int dy) {
        int run = 0;
        while (IsRed(frame.At(x + dx * run, y + dy * run)))
            ++run;
        return run;
    };
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(redRun(p.x0, p.y0 + 1, 1, 0), 4) << "bottom-left, across";
        EXPECT_EQ(redRun(p.x0 + 1, p.y0, 0, 1), 4) << "bottom-left, up";
        EXPECT_EQ(redRun(p.x1 - 1, p.y1 - 2, -1, 0), 4) << "top-right, across";
        EXPECT_EQ(redRun(p.x1 - 2, p.y1 - 1, 0, -1), 4) << "top-right, down";
        const int midX = (p.x0 + p.x1) / 2, midY = (p.y0 + p.y1) / 2;
        EXPECT_EQ(frame.At(midX, p.y0 + 1), kGreen) << "the bottom edge";
        EXPECT_EQ(frame.At(p.x0 + 1, midY), kGreen) << "the left edge";
        EXPECT_EQ(frame.At(midX, midY), kBlue) << "the middle";
    }
}

TEST_F(UiDrawingTest, ARoundedRectsCornerIsBackgroundAndItsEdgeTheOutlineColour) {
    Load(ReadScene("ui_drawing.json"));
    const Pixels frame = Draw();
    // The card: x 4..64, y 4..44, blue, corners of radius 12, a white outline 3 wide.
    EXPECT_EQ(frame.At(4, 4), kBlack) << "outside the rounded corner";
    EXPECT_EQ(frame.At(63, 43), kBlack);
    EXPECT_EQ(frame.At(34, 4), kWhite) << "the bottom edge's middle";
    EXPECT_EQ(frame.At(4, 24), kWhite) << "the left edge's middle";
    EXPECT_EQ(frame.At(34, 43), kWhite) << "the top edge's middle";
    EXPECT_EQ(frame.At(34, 24), kBlue) << "inside the outline";
    EXPECT_EQ(frame.At(3, 24), kBlack) << "the rect's edge is the outline's outer edge";
    // The arc is antialiased: along it some pixels are part covered.
    int partial = 0;
    for (int y = 4; y < 16; ++y) {
        for (int x = 4; x < 16; ++x) {
            const Vector4 p = frame.At(x, y);
            partial += p.r > 30 && p.r < 225 && p.g > 30 && p.g < 225;
        }
    }
    EXPECT_GE(partial, 6) << "grey pixels where the white outline meets the black outside";
}

TEST_F(UiDrawingTest, OutlinedTextIsRimmedInItsOutlineColour) {
    Load(ReadScene("ui_drawing.json"));
    // The label: white "Hi" over x 70..196, y 4..48 with a red outline 2 wide. In every row
    // that shows the text, the first strong pixel from the left is the outline's red, not the
    // glyph's white.
    const auto examine = [&](int& rows, int& rimmed, int& red, int& white) {
        const Pixels frame = Draw();
        rows = rimmed = red = white = 0;
        for (int y = 0; y < 52; ++y) {
            bool seen = false;
            for (int x = 66; x < kWidth; ++x) {
                const Vector4 p = frame.At(x, y);
                red += IsRed(p);
                white += p.r > 200 && p.g > 200 && p.b > 200;
                if (!seen && p.r > 200) {
                    seen = true;
                    ++rows;
                    rimmed += IsRed(p);
                }
            }
        }
    };
    int rows = 0, rimmed = 0, red = 0, white = 0;
    examine(rows, rimmed, red, white);
    EXPECT_GT(rows, 15) << "36 pixel letters";
    EXPECT_EQ(rimmed, rows);
    EXPECT_GT(red, 100);
    EXPECT_GT(white, 100);

    Get<engine::Text>("Canvas/Label").outlineWidth = 0;
    examine(rows, rimmed, red, white);
    EXPECT_EQ(red, 0) << "without its outline the text has no red";
    EXPECT_GT(white, 100);
}

TEST_F(UiDrawingTest, TheSpriteAtlasIsSentToGlOnlyWhenItChanges) {
    Load(SceneOf({CanvasObject("Canvas", 200, 100),
                  Element("Icon", "Canvas", At(0, 0, 100, 100),
                          R"({"type": "Image", "fields": {"sprite": "test/quadrants"}})")}));
    Draw();
    EXPECT_EQ(ui.Stats().uploads, 1);
    Draw();
    EXPECT_EQ(ui.Stats().uploads, 0);
    Get<engine::Image>("Canvas/Icon").sprite = "test/frame";
    Draw();
    EXPECT_EQ(ui.Stats().uploads, 1) << "a sprite drawn for the first time";
    const Pixels frame = Draw();
    EXPECT_EQ(ui.Stats().uploads, 0);
    EXPECT_EQ(frame.At(50, 50), kBlue) << "the frame's middle";
    EXPECT_EQ(frame.At(1, 1), kRed) << "its corner, from the atlas as it is now";
}

}  // namespace
}  // namespace ui_render_test
