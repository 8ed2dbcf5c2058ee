// The UI drawn by GL and read back: images cover and fill what they should, text lands inside
// its rect, scroll views clip, the debug box sits at the left edge, and the GL state the 3D
// renderer relies on is put back.

#include "engine/ui_render/ui_renderer.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/gl.h"
#include "engine/ui/image.h"
#include "engine/ui_render/font_locator.h"
#include "ui_gl_fixture.h"
#include "ui_render_scene.h"

namespace ui_render_test {
namespace {

using engine::Vector4;

constexpr Vector4 kRed{255, 0, 0, 255};
constexpr Vector4 kBlack{0, 0, 0, 255};

bool IsWhite(const Vector4& p) {
    return p.r > 128 && p.g > 128 && p.b > 128;
}

// A canvas designed at the test window's size, so canvas units are pixels.
std::string OnCanvas(std::initializer_list<std::string> elements) {
    std::string objects = CanvasObject("Canvas", 200, 100);
    for (const std::string& e : elements)
        objects += ",\n" + e;
    return SceneOf({objects});
}

class UiRendererTest : public UiGlTest {
protected:
    void SetUp() override {
        UiGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(ui.Init(error)) << error;
    }
    void Draw() {
        layout.Compute(world, kWidth, kHeight);
        ui.Draw(layout);
    }

    engine::UiRenderer ui;
    engine::UiLayout layout;
};

TEST_F(UiRendererTest, AnImageFillingTheScreenColoursItsCentre) {
    Load(OnCanvas({Element("Red", "Canvas", At(0, 0, 200, 100), ImageOf(1, 0, 0))}));
    Draw();
    const Pixels frame = ReadPixels();
    EXPECT_EQ(frame.At(100, 50), kRed);
    EXPECT_EQ(frame.At(0, 0), kRed);
    EXPECT_EQ(frame.At(199, 99), kRed);
    EXPECT_GE(ui.Stats().drawCalls, 1);
}

TEST_F(UiRendererTest, FillAmountCoversTheImageFromTheLeft) {
    Load(OnCanvas({Element("Bar", "Canvas", At(0, 0, 200, 100), ImageOf(1, 0, 0))}));
    struct Case {
        float fill;
        int x;  // a column to look at
        Vector4 wanted;
    };
    const Case cases[] = {
        {0.5f, 50, kRed},  {0.5f, 150, kBlack}, {0.5f, 98, kRed},  {0.5f, 101, kBlack},
        {0.25f, 40, kRed}, {0.25f, 60, kBlack}, {1.0f, 195, kRed}, {0.0f, 2, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fill " << c.fill << ", column " << c.x);
        Get<engine::Image>("Canvas/Bar").SetFillAmount(c.fill);
        ClearToBlack();
        Draw();
        EXPECT_EQ(ReadPixels().At(c.x, 50), c.wanted);
    }
}

TEST_F(UiRendererTest, WhiteTextDrawsWhitePixelsInsideItsRectAndNoneOutside) {
    ASSERT_TRUE(ui.GetFont().IsLoaded()) << "no font: " << ui.GetFont().File();
    // The rect spans x 40..160, y 20..80.
    Load(OnCanvas({Element("Label", "Canvas", At(40, 20, 120, 60),
                           R"({"type": "Text", "fields": {"text": "Hello", "fontSize": 32}})")}));
    Draw();
    const Pixels frame = ReadPixels();
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!IsWhite(frame.At(x, y))) continue;
            (x >= 40 && x < 160 && y >= 20 && y < 80 ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 100) << "five letters of 32 pixels cover more than that";
    EXPECT_EQ(outside, 0);
}

// A font setting that names a damaged copy of the typeface: the line names the file and says
// what is wrong, and the system's copy draws the text instead.
TEST_F(UiRendererTest, ADamagedFontFileGivesWayToTheSystemsCopy) {
    std::ifstream in(engine::kFallbackFontFile, std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(whole.empty());
    const std::filesystem::path damaged =
        std::filesystem::temp_directory_path() / "hs-renderer-damaged-font.ttf";
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 3);
    engine::Log::ClearMemory();
    engine::UiRenderer withSetting({.fontFile = damaged, .spriteFolder = {}});
    std::string error;
    ASSERT_TRUE(withSetting.Init(error)) << error;
    EXPECT_TRUE(engine::Log::Contains("'" + damaged.string() + "' is a damaged font: "));
    EXPECT_TRUE(engine::Log::Contains(std::string("the UI draws with ") +
                                      engine::kFallbackFontFile + " instead"));
    ASSERT_TRUE(withSetting.GetFont().IsLoaded());
    EXPECT_EQ(withSetting.GetFont().File(), engine::kFallbackFontFile);
    withSetting.Shutdown();
    std::filesystem::remove(damaged);
}

TEST_F(UiRendererTest, AScrollViewClipsItsContentToItsRect) {
    // The content is twice the view's width; only the view's part (x 50..150) may show.
    Load(OnCanvas({Element("View", "Canvas", At(50, 0, 100, 100), R"({"type": "ScrollRect"})"),
                   Element("Strip", "View", At(-50, 0, 200, 100), ImageOf(1, 0, 0))}));
    Draw();
    const Pixels frame = ReadPixels();
    EXPECT_EQ(frame.At(49, 50), kBlack);
    EXPECT_EQ(frame.At(50, 50), kRed);
    EXPECT_EQ(frame.At(149, 50), kRed);
    EXPECT_EQ(frame.At(150, 50), kBlack);
}

TEST_F(UiRendererTest, HigherSortingOrdersAndLaterElementsDrawOnTop) {
    // Made first but sorted last, the green canvas covers the red one; the blue image, later
    // than the red one in the same canvas, covers it too.
    Load(SceneOf({CanvasObject("Top", 200, 100, 3),
                  Element("Green", "Top", At(0, 0, 100, 100), ImageOf(0, 1, 0)),
                  CanvasObject("Bottom", 200, 100, 0),
                  Element("Red", "Bottom", At(0, 0, 200, 100), ImageOf(1, 0, 0)),
                  Element("Blue", "Bottom", At(150, 0, 50, 100), ImageOf(0, 0, 1))}));
    Draw();
    const Pixels frame = ReadPixels();
    EXPECT_EQ(frame.At(50, 50), (Vector4{0, 255, 0, 255}));
    EXPECT_EQ(frame.At(120, 50), kRed);
    EXPECT_EQ(frame.At(170, 50), (Vector4{0, 0, 255, 255}));
}

TEST_F(UiRendererTest, HalfTransparentImagesBlendWithWhatIsBelow) {
    Load(OnCanvas({Element("Red", "Canvas", At(0, 0, 200, 100), ImageOf(1, 0, 0)),
                   Element("Veil", "Canvas", At(0, 0, 200, 100), ImageOf(0, 0, 1, 0.5f))}));
    Draw();
    const Vector4 p = ReadPixels().At(100, 50);
    EXPECT_NEAR(p.r, 127.5f, 2.0f);
    EXPECT_EQ(p.g, 0.0f);
    EXPECT_NEAR(p.b, 127.5f, 2.0f);
}

TEST_F(UiRendererTest, TheDebugBoxSitsAtTheLeftEdgeClearOfTheTopAndTheGlStateIsPutBack) {
    ASSERT_TRUE(ui.GetFont().IsLoaded());
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const std::array<std::string, 2> lines = {"60 fps", "16.7 ms"};
    ui.DrawDebug(lines, kWidth, kHeight);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const Pixels frame = ReadPixels();
    // Its text at the left edge around the middle height; nothing in the top quarter, where the
    // game's coin count sits.
    int middleLeft = 0, elsewhere = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!IsWhite(frame.At(x, y))) continue;
            const bool middle = y >= kHeight / 4 && y < kHeight * 3 / 4;
            (x < kWidth / 2 && middle ? middleLeft : elsewhere) += 1;
        }
    }
    EXPECT_GT(middleLeft, 20);
    EXPECT_EQ(elsewhere, 0);
}

}  // namespace
}  // namespace ui_render_test
