#pragma once
// The UI's typeface: a TrueType file read with stb_truetype, its glyphs baked on demand into one
// coverage atlas per pixel size, and text measured and laid out in rectangles.
//
//   Font font;
//   if (!font.Load(FindFontFile(), error)) ...;
//   float w = font.MeasureWidth("Wave 3", 32);
//   quads.clear();
//   font.Layout("Wave 3", 32, rect, TextAlign::Center, quads);   // then draw each quad
//
// Sizes are em sizes in pixels: a Text's fontSize times the pixels per unit of its canvas. A size
// is baked at BakeSize(px): sizes up to 32 pixels exactly, larger ones at the nearest of a few
// steps 10% apart (up to 160 pixels), drawn scaled to the size asked for. So a panel scaling in
// over a few frames bakes a handful of atlases rather than one per frame, and small text, where
// scaling would blur, stays sharp.
//
// Atlases hold the glyphs drawn so far at their size and grow as more are needed; each counts
// its changes (Version) so a renderer uploads it again only when it has changed. Text that was
// laid out before costs no allocation: glyphs are cached, and Layout appends to the caller's
// vector.
//
// Outlines: Outline gives a glyph's outline quad, the glyph's coverage grown by a width, baked
// once per glyph and width (in quarter texels of the baked size, at most 16 texels) into the same
// atlas. Drawn under the glyph it rims the glyph evenly, and a half-transparent outline stays
// evenly half transparent (which drawing the glyph several times around would not give).
//
// Layout: lines break at '\n' and, when a line would not fit the rect's width, at the last space
// before that (a single word wider than the rect overflows it). Lines are aligned left, centred
// or right in the rect, and the block of lines is centred vertically. Text is UTF-8; bytes that
// are not are drawn as U+FFFD.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui_render/ui_rect.h"

namespace engine {

// The same numbers as Text::kAlignLeft, kAlignCenter, kAlignRight.
enum class TextAlign { Left = 0, Center = 1, Right = 2 };

// One glyph to draw: where on the screen, and which part of which atlas.
struct GlyphQuad {
    UiRect screen;         // pixels from the bottom-left
    Vector2 texMin{0.0f};  // atlas texels, the glyph's top-left (atlas rows run top-down)
    Vector2 texMax{0.0f};  // its bottom-right
    int atlas = 0;         // index for GetAtlas
    std::uint32_t codePoint = 0;
    float scale = 1.0f;  // screen pixels per atlas texel (the size asked for over the baked one)
};

// A baked size's coverage bitmap: one byte per texel, rows top-down.
struct FontAtlas {
    int bakeSize = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint32_t version = 0;  // changes whenever pixels or the size change
};

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads a TrueType (or TrueType collection: its first face) file. False with `error`
    // naming the file when it cannot be read or is no font; the font is then not loaded.
    bool Load(const std::filesystem::path& file, std::string& error);
    bool IsLoaded() const;
    const std::filesystem::path& File() const { return file_; }

    // Vertical metrics at an em size in pixels: the ascent above the baseline, the descent
    // below it (a negative number), and the distance from one baseline to the next.
    float Ascent(float pixelSize) const;
    float Descent(float pixelSize) const;
    float LineHeight(float pixelSize) const;

    // The width of the widest line of `text` (lines break at '\n' only).
    float MeasureWidth(std::string_view text, float pixelSize);
    // Width and height of `text` as Layout places it when wrapped at `wrapWidth` (0: no
    // wrapping).
    Vector2 Measure(std::string_view text, float pixelSize, float wrapWidth = 0.0f);

    // Appends the quads of `text` laid out in `box` (see the top of this file); blanks add none.
    void Layout(std::string_view text, float pixelSize, const UiRect& box, TextAlign align,
                std::vector<GlyphQuad>& out);

    // The outline of a glyph that Layout gave, `width` screen pixels wide, in `out`. False when
    // there is none to draw (no font, a width that rounds to nothing, a full atlas).
    bool Outline(const GlyphQuad& glyph, float width, GlyphQuad& out);

    std::size_t AtlasCount() const { return atlases_.size(); }
    const FontAtlas& GetAtlas(std::size_t index) const;

    // The size that text of `pixelSize` is baked at.
    static int BakeSize(float pixelSize);

private:
    struct Impl;
    struct Baked;
    struct Line;

    // The atlas of a baked size, made when there is none yet.
    int AtlasIndexFor(int bakeSize);
    // The next line from `start`, for wrapping at `wrapWidth` (0: none).
    Line NextLine(std::string_view text, std::size_t start, float pixelSize, float wrapWidth);

    std::filesystem::path file_;
    std::unique_ptr<Impl> impl_;
    std::vector<std::unique_ptr<Baked>> atlases_;
};

}  // namespace engine
