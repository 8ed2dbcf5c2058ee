// The sprite atlas: pictures land in the atlas texel for texel and stay put as it grows, names
// cannot leave the sprites folder, and every failure is said once, naming the sprite and file.

#include "engine/ui_render/sprite_atlas.h"

#include <unistd.h>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "sprite_files.h"

namespace ui_render_test {
namespace {

using engine::Log;
using engine::Sprite;
using engine::SpriteAtlas;

// A picture whose every pixel differs: red counts columns, green rows, blue tells pictures
// apart.
std::vector<std::uint8_t> Numbered(int w, int h, std::uint8_t id) {
    // The casts wrap at 256, so pixels differ from one another only in pictures up to 256 × 256;
    // the largest used here is 200 × 200. Alpha is 255 throughout, which leaves no clear texels
    // for the atlas to recolour.
    return Picture(w, h, [id](int x, int y) {
        return Rgba8(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), id, 255);
    });
}

// The process id keeps test processes running at the same time apart, and the counter keeps the
// fixtures within one process apart. The folder is only named here, not made.
std::filesystem::path FreshFolder() {
    static int made = 0;
    return std::filesystem::temp_directory_path() /
           fmt::format("hs-sprite-test-{}-{}", ::getpid(), ++made);
}

// Gives each test its own folder on disk, an atlas reading from it and an empty log. The sprites
// folder sits one level below the root, so a test can put files outside it that still get removed
// at the end.
class SpriteAtlasTest : public ::testing::Test {
protected:
    // The members are set up before this body runs, so the atlas is constructed before its folder
    // exists on disk. Pictures are written later still, and the atlas looks for them when Find is
    // called.
    SpriteAtlasTest() {
        std::filesystem::create_directories(folder);
        Log::SetConsoleEnabled(false);
        Log::ClearMemory();
    }
    ~SpriteAtlasTest() override {
        // With an error code, remove_all reports a failure through it instead of throwing
        // filesystem errors out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // Expects the sprite's texels in the atlas to be `rgba`, w × h.
    void ExpectTexels(const Sprite& s, const std::vector<std::uint8_t>& rgba, int w, int h) {
        // A wrong size ends the check here, before the loop would index `rgba` with the wrong
        // width and height.
        ASSERT_EQ(s.width, w);
        ASSERT_EQ(s.height, h);
        EXPECT_EQ(s.texMax - s.texMin, engine::Vector2(w, h));
        const int x0 = static_cast<int>(s.texMin.x), y0 = static_cast<int>(s.texMin.y);
        // Mismatches are counted and reported once; an expectation for each texel could print
        // 40,000 failures for a 200 × 200 picture.
        int wrong = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                wrong += TexelAt(atlas.Pixels(), atlas.Width(), x0 + x, y0 + y) !=
                         TexelAt(rgba, w, x, y);
            }
        }
        EXPECT_EQ(wrong, 0) << "of " << w * h << " texels of " << s.name;
    }

    // Members are initialised in the order they are declared, and each of these uses the one
    // before it, so the order must stay.
    const std::filesystem::path root = FreshFolder();
    const std::filesystem::path folder = root / "sprites";
    SpriteAtlas atlas{folder};
};

TEST_F(SpriteAtlasTest, APictureLandsInTheAtlasTexelForTexelOnce) {
    const auto rgba = Numbered(20, 12, 7);
    WritePng(folder / "ui" / "icons" / "pause.png", 20, 12, rgba);
    // The version is compared for change, not for a particular value: the first Find must alter
    // it, and a repeated Find must leave it alone.
    const std::uint32_t before = atlas.Version();

    const Sprite* s = atlas.Find("ui/icons/pause");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, "ui/icons/pause");
    ExpectTexels(*s, rgba, 20, 12);
    EXPECT_FALSE(s->border.Any()) << "no sidecar";
    EXPECT_NE(atlas.Version(), before);
    EXPECT_EQ(atlas.Pixels().size(), static_cast<std::size_t>(atlas.Width()) * atlas.Height() * 4);

    // Asked again: the same sprite, nothing loaded or changed.
    const std::uint32_t loaded = atlas.Version();
    EXPECT_EQ(atlas.Find("ui/icons/pause"), s);
    EXPECT_EQ(atlas.Version(), loaded);
    EXPECT_EQ(atlas.Count(), 1u);
}

TEST_F(SpriteAtlasTest, EdgesRepeatIntoTheGapAndClearTexelsTakeTheirNeighboursColour) {
    // A 4 × 1 strip: opaque red, clear, clear, opaque blue.
    const Rgba8 strip[] = {{255, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 255, 255}};
    WritePng(folder / "strip.png", 4, 1, Picture(4, 1, [&](int x, int) { return strip[x]; }));
    const Sprite* s = atlas.Find("strip");
    ASSERT_NE(s, nullptr);
    const int x0 = static_cast<int>(s->texMin.x), y0 = static_cast<int>(s->texMin.y);
    // TexelAt does no bounds check, so the reads around the picture rely on the atlas leaving a
    // gap at its own edges too.
    const auto texel = [&](int x, int y) { return TexelAt(atlas.Pixels(), atlas.Width(), x, y); };
    EXPECT_EQ(texel(x0 - 1, y0), strip[0]) << "left of the picture";
    EXPECT_EQ(texel(x0 + 4, y0), strip[3]) << "right of it";
    // The gap copies the recoloured texel below it: column 2 is clear and takes blue from column
    // 3, so the texel above has blue with alpha 0. Filtering that blends neighbouring texels then
    // mixes in the picture's own colour instead of black.
    EXPECT_EQ(texel(x0 + 2, y0 - 1), (Rgba8{0, 0, 255, 0})) << "above it";
    EXPECT_EQ(texel(x0 + 3, y0 + 1), strip[3]) << "below it";
    EXPECT_EQ(texel(x0 - 1, y0 - 1), strip[0]) << "a corner";
    EXPECT_EQ(texel(x0 + 1, y0), (Rgba8{255, 0, 0, 0})) << "clear, beside red";
    EXPECT_EQ(texel(x0 + 2, y0), (Rgba8{0, 0, 255, 0})) << "clear, beside blue";
    EXPECT_EQ(texel(x0 - 2, y0), (Rgba8{0, 0, 0, 0})) << "the gap's outer texel stays empty";
}

TEST_F(SpriteAtlasTest, PicturesKeepTheirTexelsAsTheAtlasGrows) {
    // Three 200 × 200 pictures outgrow the 256 × 256 start twice: taller, then wider.
    const std::uint8_t ids[] = {1, 2, 3};
    // The pointers are kept across later Find calls and read after the last one, so sprites must
    // stay at the same address while the atlas loads more and grows.
    std::vector<const Sprite*> sprites;
    for (std::uint8_t id : ids) {
        // fmt prints a std::uint8_t as a number, so the files are big1.png, big2.png and big3.png.
        WritePng(folder / fmt::format("big{}.png", id), 200, 200, Numbered(200, 200, id));
        sprites.push_back(atlas.Find(fmt::format("big{}", id)));
        ASSERT_NE(sprites.back(), nullptr);
    }
    // One picture leaves 56 free columns, so the second goes below it and needs 400 rows, hence a
    // height of 512. A third would need 600 rows, so the width doubles instead.
    EXPECT_EQ(atlas.Width(), 512);
    EXPECT_EQ(atlas.Height(), 512);
    for (std::size_t i = 0; i < sprites.size(); ++i)
        ExpectTexels(*sprites[i], Numbered(200, 200, ids[i]), 200, 200);
}

TEST_F(SpriteAtlasTest, NamesCannotLeaveTheSpritesFolder) {
    // Files that a bad name would reach if it were taken as a path.
    WritePng(root / "secret.png", 2, 2, Numbered(2, 2, 1));
    WritePng(folder / "ui" / "ok.png", 2, 2, Numbered(2, 2, 2));
    WritePng(folder / ".hidden.png", 2, 2, Numbered(2, 2, 3));
    const std::string absolute = (root / "secret").string();
    // Taken as paths, the two names with ".." before "secret" and the absolute one would reach
    // secret.png outside the folder. Others, such as "ui//ok" and "./ui/ok", would reach ui/ok.png
    // under a second spelling. ".hidden" has a real file too, so its refusal cannot come from a
    // missing picture.
    const char* bad[] = {"",        "../secret", "ui/../../secret", absolute.c_str(),
                         "ui//ok",  "ui\\ok",    "./ui/ok",         "ui/ok/",
                         ".hidden", "ui/ok\n",   "c:ui/ok",         "ui/ok.png/.."};
    for (const char* name : bad) {
        SCOPED_TRACE(testing::Message() << "'" << name << "'");
        EXPECT_FALSE(SpriteAtlas::IsValidName(name));
        std::string problem;
        EXPECT_EQ(atlas.Find(name, &problem), nullptr);
        EXPECT_NE(problem.find("is not a sprite name"), std::string::npos) << problem;
    }
    // Spaces, capitals, digits, dots inside a name, dashes and underscores are allowed. Only the
    // name is checked here, so these need no files.
    for (const char* good : {"ui/ok", "Coin 2", "a.b-c_d/E9"})
        EXPECT_TRUE(SpriteAtlas::IsValidName(good)) << good;
    EXPECT_NE(atlas.Find("ui/ok"), nullptr);
    // The refused names must not have added sprites, so only ui/ok counts.
    EXPECT_EQ(atlas.Count(), 1u);
}

TEST_F(SpriteAtlasTest, EachFailureIsSaidOnceNamingTheSpriteAndTheFile) {
    WriteText(folder / "broken.png", "not a picture at all");
    // A height of 1 shows that one side over the limit is enough for a refusal.
    WritePng(folder / "huge.png", 2047, 1, std::vector<std::uint8_t>(2047 * 4, 255));
    struct Case {
        const char* name;
        const char* wanted;
    };
    const Case cases[] = {
        {"ui/paws", "no sprite 'ui/paws': "},
        {"broken", "sprite 'broken': "},
        {"huge", "sprite 'huge': "},
    };
    // Matched to the cases by index, so the two lists must keep the same order and length. The
    // case text must open the message, while this text may come anywhere in it.
    const char* why[] = {"ui/paws.png does not exist", "broken.png is not a picture",
                         "huge.png is 2047 × 1, larger than"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        std::string problem;
        EXPECT_EQ(atlas.Find(cases[i].name, &problem), nullptr);
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(problem.rfind(cases[i].wanted, 0), 0u) << problem;
        EXPECT_NE(problem.find(why[i]), std::string::npos) << problem;
        // Once: later asks say nothing, and the file is not read again.
        WritePng(folder / (std::string(cases[i].name) + ".png"), 2, 2, Numbered(2, 2, 4));
        std::string again;
        EXPECT_EQ(atlas.Find(cases[i].name, &again), nullptr);
        EXPECT_EQ(again, "");
    }
    EXPECT_EQ(atlas.Count(), 0u);

    std::string problem;
    // An atlas made without a folder refuses even a valid name, and gives the missing folder as
    // the reason.
    SpriteAtlas nowhere;
    EXPECT_EQ(nowhere.Find("ui/pause", &problem), nullptr);
    EXPECT_NE(problem.find("no sprites folder"), std::string::npos) << problem;
}

TEST_F(SpriteAtlasTest, TheSidecarGivesTheBorderAndABadOneIsLoggedWithItsFileAndPlace) {
    const auto rgba = Numbered(16, 12, 5);
    struct Case {
        const char* name;
        const char* sidecar;
        engine::SpriteBorder wanted;
        const char* logged;  // after the sidecar's path; empty: nothing
    };
    // Borders run left, bottom, right, top and must fit 16 × 12. 8 + 9 = 17 is too wide and 12 + 1
    // = 13 too tall, while 8 + 8 and 6 + 6 use up the picture exactly and are accepted. The broken
    // text has 16 characters, so its error is at column 17, just past the end.
    const Case cases[] = {
        {"framed", R"({"border": [4, 3, 2, 1]})", {4, 3, 2, 1}, ""},
        {"typo", R"({"border": [4, 3, 2]})", {}, ": border: expected [left, bottom"},
        {"broken", R"({"border": [4, 3)", {}, ": line 1, column 17: malformed JSON"},
        {"too wide", R"({"border": [8, 0, 9, 0]})", {}, ": border: [8, 0, 9, 0] does not fit"},
        {"too tall", R"({"border": [0, 12, 0, 1]})", {}, ": border: [0, 12, 0, 1] does not fit"},
        {"all of it", R"({"border": [8, 6, 8, 6]})", {8, 6, 8, 6}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the counts below cover this sprite alone.
        Log::ClearMemory();
        WritePng(folder / (std::string(c.name) + ".png"), 16, 12, rgba);
        WriteText(folder / (std::string(c.name) + ".json"), c.sidecar);
        const Sprite* s = atlas.Find(c.name);
        ASSERT_NE(s, nullptr) << "a bad sidecar still leaves the picture";
        EXPECT_EQ(s->border, c.wanted);
        const std::string file = (folder / (std::string(c.name) + ".json")).string();
        // An empty string starts with its terminating zero, so this is false for the cases that
        // must log nothing.
        if (*c.logged) {
            EXPECT_EQ(Log::Count(file + c.logged), 1u) << testing::PrintToString(Log::Tail(3));
            EXPECT_EQ(Log::Count(fmt::format("sprite '{}' has no border", c.name)), 1u);
        } else {
            EXPECT_EQ(Log::Tail(10).size(), 0u) << testing::PrintToString(Log::Tail(3));
        }
    }
}

}  // namespace
}  // namespace ui_render_test

namespace ui_render_test {
namespace {

TEST(ShippedSpritesTest, EveryShippedSpriteLoadsAndThePanelsHaveTheirBorders) {
    Log::SetConsoleEnabled(false);
    Log::ClearMemory();
    SpriteAtlas atlas(std::filesystem::path(HS_SOURCE_ASSETS) / "sprites");
    struct Case {
        const char* name;
        engine::SpriteBorder border;
    };
    // Sprites are checked only if listed here, so a new one needs its own line. Empty braces mean
    // no border.
    const Case cases[] = {{"ui/pause", {}},
                          {"ui/play", {}},
                          {"ui/restart", {}},
                          {"ui/menu", {}},
                          {"ui/settings", {}},
                          {"ui/shop", {}},
                          {"ui/music", {}},
                          {"ui/sound", {}},
                          {"ui/video", {}},
                          {"ui/lock", {}},
                          {"ui/tick", {}},
                          {"ui/coin", {}},
                          {"ui/star", {}},
                          {"ui/star_empty", {}},
                          {"ui/panel", {32, 32, 32, 32}},
                          {"ui/button", {32, 32, 32, 32}}};
    for (const Case& c : cases) {
        std::string problem;
        const Sprite* s = atlas.Find(c.name, &problem);
        ASSERT_NE(s, nullptr) << problem;
        EXPECT_EQ(s->border, c.border) << c.name;
    }
    // A bad sidecar still yields a sprite, so the null check would miss it; an empty log rules it
    // out.
    EXPECT_EQ(Log::Tail(10).size(), 0u) << testing::PrintToString(Log::Tail(10));
}

}  // namespace
}  // namespace ui_render_test
