// The font: finding the file (settings, HS_FONT, fontconfig, the fallback), measuring, laying out
// in a rect with alignment and wrapping, and the glyph atlases' caching.

#include "engine/ui_render/font.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui_render/font_file_check.h"
#include "engine/ui_render/font_locator.h"

namespace ui_render_test {
namespace {

using engine::Font;
using engine::GlyphQuad;
using engine::TextAlign;
using engine::UiRect;

// Sets an environment variable for the scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        engine::Log::ClearMemory();
        const ScopedEnv noOverride("HS_FONT", nullptr);
        std::string error;
        ASSERT_TRUE(font.Load(engine::FindFontFile(), error)) << error;
    }

    UiRect Bounds(const std::vector<GlyphQuad>& quads) {
        UiRect r = quads.front().screen;
        for (const GlyphQuad& q : quads)
            r = {glm::min(r.min, q.screen.min), glm::max(r.max, q.screen.max)};
        return r;
    }

    Font font;
};

TEST(FontFileTest, DejaVuSansIsFoundAndASettingOrHsFontOverridesIt) {
    engine::Log::SetConsoleEnabled(false);
    const ScopedEnv noOverride("HS_FONT", nullptr);
    const std::filesystem::path found = engine::FindFontFile();
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(found));
    EXPECT_NE(found.filename().string().find("DejaVuSans"), std::string::npos) << found;

    // Any existing file will do as an override; the fallback path is known to exist here.
    const std::filesystem::path other = std::filesystem::temp_directory_path() / "hs-font-test.ttf";
    std::filesystem::copy_file(found, other, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(engine::FindFontFile(other), other);
    {
        const ScopedEnv env("HS_FONT", other.c_str());
        EXPECT_EQ(engine::FindFontFile(), other);
        // The setting is asked first.
        EXPECT_EQ(engine::FindFontFile(found), found);
    }
    std::filesystem::remove(other);

    // Overrides that name nothing are logged and passed over.
    engine::Log::ClearMemory();
    EXPECT_EQ(engine::FindFontFile("/nonexistent/font.ttf"), found);
    EXPECT_TRUE(engine::Log::Contains("/nonexistent/font.ttf"));
    const ScopedEnv env("HS_FONT", "/nonexistent/env.ttf");
    EXPECT_EQ(engine::FindFontFile(), found);
    EXPECT_TRUE(engine::Log::Contains("HS_FONT names '/nonexistent/env.ttf'"));
}

TEST(FontFileTest, LoadingWhatIsNoFontFailsAndSaysWhichFile) {
    const std::filesystem::path notFont =
        std::filesystem::temp_directory_path() / "hs-not-a-font.ttf";
    std::ofstream(notFont) << "this is not a font";
    struct Case {
        std::filesystem::path file;
        const char* says;
    };
    const Case cases[] = {{notFont, "is not a TrueType font"},
                          {"/nonexistent/font.ttf", "cannot open"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Font font;
        std::string error;
        EXPECT_FALSE(font.Load(c.file, error));
        EXPECT_FALSE(font.IsLoaded());
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
        std::vector<GlyphQuad> quads;
        font.Layout("Hi", 20, {{0, 0}, {100, 100}}, TextAlign::Left, quads);
        EXPECT_TRUE(quads.empty());
    }
    std::filesystem::remove(notFont);
}

// Truncated copies of the typeface the game uses: each cut is refused before the font library
// reads it. Every table of this file lies before its end, so any cut loses part of one. Run
// under AddressSanitizer, each cut lives in a buffer of exactly its length, so a check that
// read past it would be caught too.
TEST(FontFileTest, TruncatedCopiesOfTheTypefaceAreRefusedBeforeTheyAreRead) {
    engine::Log::SetConsoleEnabled(false);
    const ScopedEnv noOverride("HS_FONT", nullptr);
    const std::filesystem::path file = engine::FindFontFile();
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> whole{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    ASSERT_GT(whole.size(), 100000u) << file;
    std::string error;
    ASSERT_EQ(engine::CheckFontFile(whole, error), engine::FontFileKind::Font) << error;

    // Every length through the header and the table directory, then a spread of cuts through
    // the tables, and the bytes around each table's start and end.
    std::vector<std::size_t> cuts;
    for (std::size_t n = 0; n < 1024; ++n)
        cuts.push_back(n);
    for (std::size_t n = 1024; n < whole.size(); n += 997)
        cuts.push_back(n);
    const auto u32 = [&](std::size_t at) {
        return std::size_t{whole[at]} << 24 | std::size_t{whole[at + 1]} << 16 |
               std::size_t{whole[at + 2]} << 8 | whole[at + 3];
    };
    const std::size_t tables = std::size_t{whole[4]} << 8 | whole[5];
    for (std::size_t t = 0; t < tables; ++t) {
        const std::size_t offset = u32(12 + 16 * t + 8), length = u32(12 + 16 * t + 12);
        for (std::size_t n : {offset, offset + 1, offset + length / 2, offset + length - 1}) {
            if (n < whole.size()) cuts.push_back(n);
        }
    }
    for (std::size_t n : cuts) {
        SCOPED_TRACE(n);
        const std::vector<unsigned char> cut(whole.begin(),
                                             whole.begin() + static_cast<std::ptrdiff_t>(n));
        error.clear();
        EXPECT_NE(engine::CheckFontFile(cut, error), engine::FontFileKind::Font);
    }

    // Through the font itself: a clear line naming the file, and no text rather than a crash.
    const std::filesystem::path damaged =
        std::filesystem::temp_directory_path() / "hs-damaged-font.ttf";
    for (std::size_t n : {std::size_t{11}, std::size_t{300}, whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(n);
        std::ofstream(damaged, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(n));
        Font font;
        EXPECT_FALSE(font.Load(damaged, error));
        EXPECT_NE(error.find("'" + damaged.string() + "' is a damaged font: "), std::string::npos)
            << error;
        std::vector<GlyphQuad> quads;
        font.Layout("Wave 3", 20, {{0, 0}, {100, 100}}, TextAlign::Left, quads);
        EXPECT_TRUE(quads.empty());
    }
    std::filesystem::remove(damaged);
}

TEST_F(FontTest, WidthsGrowWithTheTextAndWithTheSize) {
    EXPECT_GT(font.MeasureWidth("Hello", 32), font.MeasureWidth("Hi", 32));
    EXPECT_GT(font.MeasureWidth("Hi", 32), 0.0f);
    EXPECT_EQ(font.MeasureWidth("", 32), 0.0f);
    // Twice the size, twice the width (kerning scales too).
    EXPECT_NEAR(font.MeasureWidth("Hello", 64), 2.0f * font.MeasureWidth("Hello", 32), 0.01f);
    // The widest line counts; trailing spaces do not.
    EXPECT_EQ(font.MeasureWidth("Hi\nHello", 32), font.MeasureWidth("Hello", 32));
    EXPECT_EQ(font.MeasureWidth("Hi   ", 32), font.MeasureWidth("Hi", 32));
    const engine::Vector2 twoLines = font.Measure("Hi\nHello", 32);
    const engine::Vector2 oneLine = font.Measure("Hello", 32);
    EXPECT_NEAR(twoLines.y - oneLine.y, font.LineHeight(32), 1e-3f);
    EXPECT_GT(font.Ascent(32), 0.0f);
    EXPECT_LT(font.Descent(32), 0.0f);
}

TEST_F(FontTest, LinesAlignInTheRectAndTheBlockIsCentredVertically) {
    const UiRect box{{100, 50}, {500, 150}};
    struct Case {
        TextAlign align;
        float left, right;  // where the ink may start and end, give or take a glyph's bearing
    };
    const float width = font.MeasureWidth("Hello", 32);
    const Case cases[] = {
        {TextAlign::Left, 100, 100 + width},
        {TextAlign::Center, 300 - width / 2, 300 + width / 2},
        {TextAlign::Right, 500 - width, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        std::vector<GlyphQuad> quads;
        font.Layout("Hello", 32, box, c.align, quads);
        ASSERT_EQ(quads.size(), 5u);
        const UiRect ink = Bounds(quads);
        EXPECT_NEAR(ink.min.x, c.left, 4.0f);
        EXPECT_NEAR(ink.max.x, c.right, 4.0f);
        // Between the ascent and the descent, centred on the box's middle.
        const float baseline = 100 - (font.Ascent(32) + font.Descent(32)) / 2;
        EXPECT_NEAR(ink.max.y, baseline + font.Ascent(32), 10.0f);
        EXPECT_GT(ink.min.y, baseline + font.Descent(32) - 1.0f);
        EXPECT_NEAR(ink.min.y, baseline, 1.5f) << "'Hello' has no descenders";
    }
}

TEST_F(FontTest, LongLinesWrapAtSpacesToTheRectsWidth) {
    const std::string text = "one two three four five six";
    const float narrow = font.MeasureWidth("three four", 20);
    const UiRect box{{0, 0}, {narrow, 200}};
    std::vector<GlyphQuad> quads;
    font.Layout(text, 20, box, TextAlign::Left, quads);
    std::vector<float> baselines;
    for (const GlyphQuad& q : quads) {
        // Give or take whole-pixel placement and a glyph's ink reaching past its advance.
        EXPECT_LE(q.screen.max.x, narrow + 2.0f);
        EXPECT_GE(q.screen.min.x, -2.0f);
        baselines.push_back(q.screen.min.y);
    }
    // Every letter is drawn, on more than one line.
    EXPECT_EQ(quads.size(), 22u);
    const auto [low, high] = std::minmax_element(baselines.begin(), baselines.end());
    EXPECT_GT(*high - *low, font.LineHeight(20));
    EXPECT_NEAR(font.Measure(text, 20, narrow).y - font.Measure("one", 20).y,
                2 * font.LineHeight(20), 1e-3f)
        << "three lines: 'one two', 'three four', 'five six'";
    // A word wider than the rect overflows rather than breaking.
    quads.clear();
    font.Layout("unbreakable", 20, {{0, 0}, {10, 100}}, TextAlign::Left, quads);
    EXPECT_EQ(quads.size(), 11u);
    EXPECT_GT(Bounds(quads).max.x, 10.0f);
}

TEST_F(FontTest, GlyphsAreBakedOncePerSizeAndSizesAreQuantised) {
    std::vector<GlyphQuad> quads;
    font.Layout("Wave 3", 24, {{0, 0}, {400, 100}}, TextAlign::Left, quads);
    ASSERT_EQ(font.AtlasCount(), 1u);
    const std::uint32_t version = font.GetAtlas(0).version;
    EXPECT_GT(version, 0u);
    // The same text again bakes nothing and gives the same quads.
    std::vector<GlyphQuad> again;
    font.Layout("Wave 3", 24, {{0, 0}, {400, 100}}, TextAlign::Left, again);
    EXPECT_EQ(font.GetAtlas(0).version, version);
    ASSERT_EQ(again.size(), quads.size());
    EXPECT_EQ(again.back().screen, quads.back().screen);
    // A new letter bakes into the same atlas; a new size gets an atlas of its own.
    font.Layout("Wave 4", 24, {{0, 0}, {400, 100}}, TextAlign::Left, again);
    EXPECT_GT(font.GetAtlas(0).version, version);
    font.Layout("Wave 4", 48, {{0, 0}, {400, 100}}, TextAlign::Left, again);
    EXPECT_EQ(font.AtlasCount(), 2u);
    EXPECT_EQ(font.GetAtlas(1).bakeSize, Font::BakeSize(48));
    // The quads' texels hold ink.
    const engine::FontAtlas& atlas = font.GetAtlas(0);
    const GlyphQuad& w = quads.front();
    int ink = 0;
    for (int y = int(w.texMin.y); y < int(w.texMax.y); ++y) {
        for (int x = int(w.texMin.x); x < int(w.texMax.x); ++x)
            ink += atlas.pixels[y * atlas.width + x] > 128;
    }
    EXPECT_GT(ink, 10);

    struct Case {
        float size;
        int baked;
    };
    const Case sizes[] = {{0.0f, 1},   {12.0f, 12}, {12.4f, 12},   {31.6f, 32},
                          {35.2f, 35}, {34.0f, 35}, {5000.0f, 160}};
    for (const Case& c : sizes)
        EXPECT_EQ(Font::BakeSize(c.size), c.baked) << c.size;
}

TEST_F(FontTest, BrokenUtf8DrawsReplacementGlyphsAndNeverReadsPastTheText) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t glyphs;
    };
    // Octal escapes where a letter follows: a hex escape would swallow it.
    const Case cases[] = {
        {"two-byte letters", "\xC3\xA9t\xC3\xA9", 3},  // "été"
        {"a four-byte letter", "\xF0\x9F\x98\x80", 1},
        {"a lone continuation byte", "a\200b", 3},
        {"a sequence cut short at the end: one replacement", "ab\xE2\x9C", 3},
        {"a sequence cut short by a letter", "\342\234a", 2},
        {"an overlong slash: two bytes that start nothing", "\xC0\xAF", 2},
        {"a surrogate: three bytes out of place", "\xED\xA0\x80", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GlyphQuad> quads;
        font.Layout(c.text, 20, {{0, 0}, {400, 100}}, TextAlign::Left, quads);
        EXPECT_EQ(quads.size(), c.glyphs);
    }
}

// The coverage of an atlas texel, 0..255, or 0 outside the quad's texels.
int Coverage(const engine::FontAtlas& atlas, const GlyphQuad& q, int x, int y) {
    const int tx = static_cast<int>(q.texMin.x) + x, ty = static_cast<int>(q.texMin.y) + y;
    if (tx < q.texMin.x || ty < q.texMin.y || tx >= q.texMax.x || ty >= q.texMax.y) return 0;
    return atlas.pixels[static_cast<std::size_t>(ty) * atlas.width + tx];
}

TEST_F(FontTest, AnOutlineGrowsTheGlyphByItsWidthAndIsBakedOnce) {
    // 32 pixels bake as they are, so a texel is a pixel.
    std::vector<GlyphQuad> quads;
    font.Layout("I", 32, {{0, 0}, {200, 100}}, TextAlign::Left, quads);
    ASSERT_EQ(quads.size(), 1u);
    const GlyphQuad glyph = quads[0];
    EXPECT_EQ(glyph.codePoint, static_cast<std::uint32_t>('I'));
    EXPECT_EQ(glyph.scale, 1.0f);

    GlyphQuad rim;
    ASSERT_TRUE(font.Outline(glyph, 3.0f, rim));
    const engine::FontAtlas& atlas = font.GetAtlas(glyph.atlas);
    EXPECT_EQ(rim.atlas, glyph.atlas);
    // Grown by the width and a texel for the soft edge, on every side.
    const float grow = 4.0f;
    EXPECT_EQ(rim.screen, (UiRect{glyph.screen.min - grow, glyph.screen.max + grow}));
    EXPECT_EQ(rim.texMax - rim.texMin, glyph.texMax - glyph.texMin + 2 * grow);

    // Along the row through the middle: solid wherever the glyph is and up to three texels
    // beyond its solid edge, clear from five beyond.
    const int w = static_cast<int>(glyph.texMax.x - glyph.texMin.x);
    const int row = static_cast<int>(glyph.texMax.y - glyph.texMin.y) / 2;
    int left = 0;
    while (left < w && Coverage(atlas, glyph, left, row) < 255)
        ++left;
    ASSERT_LT(left, w) << "the I's stem is solid somewhere";
    for (int x = 0; x < w; ++x) {
        if (Coverage(atlas, glyph, x, row) == 255) {
            EXPECT_EQ(Coverage(atlas, rim, x + 4, row + 4), 255) << "under the glyph, column " << x;
        }
    }
    EXPECT_EQ(Coverage(atlas, rim, left + 4 - 3, row + 4), 255);
    EXPECT_EQ(Coverage(atlas, rim, left + 4 - 5, row + 4), 0);

    // The same outline again bakes nothing; another width does.
    const std::uint32_t version = atlas.version;
    GlyphQuad again;
    ASSERT_TRUE(font.Outline(glyph, 3.0f, again));
    EXPECT_EQ(again.texMin, rim.texMin);
    EXPECT_EQ(font.GetAtlas(glyph.atlas).version, version);
    ASSERT_TRUE(font.Outline(glyph, 1.0f, again));
    EXPECT_NE(again.texMin, rim.texMin);

    // Nothing to draw: no width, or a glyph Layout never gave.
    EXPECT_FALSE(font.Outline(glyph, 0.0f, again));
    EXPECT_FALSE(font.Outline(glyph, 0.1f, again)) << "less than a quarter texel";
    GlyphQuad stranger = glyph;
    stranger.codePoint = 0x2603;
    EXPECT_FALSE(font.Outline(stranger, 3.0f, again));
}

}  // namespace
}  // namespace ui_render_test
