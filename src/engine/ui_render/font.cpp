#include "engine/ui_render/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/ui_render/font_file_check.h"

namespace engine {
namespace {

constexpr int kExactBakeSizes = 32;  // sizes up to this bake exactly
constexpr int kMaxBakeSize = 160;    // larger text draws this size scaled up
constexpr float kBakeStep = 1.1f;    // between baked sizes above kExactBakeSizes
constexpr int kMaxAtlasHeight = 4096;
constexpr int kPadding = 1;  // empty texels around each glyph, so filtering never bleeds
constexpr int kMaxOutlineQuarters = 64;  // outlines up to 16 texels of the baked size
constexpr std::uint32_t kReplacement = 0xFFFD;

// The next code point of `s` from `i`, moving `i` past it. Malformed input follows the WHATWG
// decoder: each maximal run of a sequence that went wrong is one U+FFFD, and the byte where it
// went wrong starts the next code point. So overlong forms and surrogates, whose second bytes
// are out of range, never decode.
std::uint32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int more = 0;
    std::uint32_t cp = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return kReplacement;
    }
    for (int k = 0; k < more; ++k) {
        if (i >= s.size()) return kReplacement;
        const unsigned char next = byte(i);
        if (next < low || next > high) return kReplacement;
        low = 0x80;
        high = 0xBF;
        cp = (cp << 6) | (next & 0x3F);
        ++i;
    }
    return cp;
}

int AtlasWidthFor(int bakeSize) {
    if (bakeSize <= 24) return 256;
    if (bakeSize <= 64) return 512;
    if (bakeSize <= 96) return 1024;
    return 2048;
}

}  // namespace

struct Font::Impl {
    struct GlyphInfo {
        int index = 0;    // the font's glyph index (0: the font has none for the code point)
        int advance = 0;  // font units
    };

    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float emScale = 0.0f;  // font units to pixels at an em size of one pixel
    int ascent = 0, descent = 0, lineGap = 0;
    std::unordered_map<std::uint32_t, GlyphInfo> glyphs;

    const GlyphInfo& Glyph(std::uint32_t cp) {
        auto it = glyphs.find(cp);
        if (it != glyphs.end()) return it->second;
        GlyphInfo g;
        g.index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        // A character map may name a glyph the font does not have; its metrics would be read
        // from beyond the table, so it is drawn as the missing glyph.
        if (g.index < 0 || g.index >= info.numGlyphs) g.index = 0;
        int leftSideBearing = 0;
        stbtt_GetGlyphHMetrics(&info, g.index, &g.advance, &leftSideBearing);
        return glyphs.emplace(cp, g).first->second;
    }

    float Kern(int left, int right) const {
        return left < 0 ? 0.0f : static_cast<float>(stbtt_GetGlyphKernAdvance(&info, left, right));
    }
};

struct Font::Baked {
    struct Entry {
        int x = 0, y = 0, w = 0, h = 0;  // in the atlas; w == 0 for blanks
        int x0 = 0, y0 = 0;  // bitmap offset from the pen on the baseline, y down, bake pixels
    };

    FontAtlas atlas;
    std::unordered_map<std::uint32_t, Entry> glyphs;
    // Outlines by code point and width: (code point << 8) | width in quarter texels.
    std::unordered_map<std::uint64_t, Entry> outlines;
    int cursorX = kPadding;
    int cursorY = kPadding;
    int shelfHeight = 0;
    bool fullReported = false;

    const Entry& Get(Impl& font, std::uint32_t cp, int glyphIndex) {
        auto it = glyphs.find(cp);
        if (it != glyphs.end()) return it->second;
        return glyphs.emplace(cp, Bake(font, glyphIndex)).first->second;
    }

    const Entry& GetOutline(std::uint32_t cp, const Entry& glyph, int quarters) {
        const std::uint64_t key = static_cast<std::uint64_t>(cp) << 8 | quarters;
        auto it = outlines.find(key);
        if (it != outlines.end()) return it->second;
        return outlines.emplace(key, BakeOutline(glyph, quarters)).first->second;
    }

    // A free w × h area at (x, y), growing the atlas downwards as needed; false when it is
    // full. Shelves: left to right, then a new row under the tallest glyph of this one.
    bool Reserve(int w, int h, int& x, int& y) {
        if (w + 2 * kPadding > atlas.width) return false;
        if (cursorX + w + kPadding > atlas.width) {
            cursorX = kPadding;
            cursorY += shelfHeight + kPadding;
            shelfHeight = 0;
        }
        while (cursorY + h + kPadding > atlas.height) {
            if (atlas.height >= kMaxAtlasHeight) return false;
            atlas.height *= 2;
            atlas.pixels.resize(static_cast<std::size_t>(atlas.width) * atlas.height, 0);
        }
        x = cursorX;
        y = cursorY;
        cursorX += w + kPadding;
        shelfHeight = std::max(shelfHeight, h);
        return true;
    }

    Entry Bake(Impl& font, int glyphIndex) {
        const float scale = font.emScale * static_cast<float>(atlas.bakeSize);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&font.info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
        Entry e;
        e.x0 = x0;
        e.y0 = y0;
        const int w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0) return e;
        if (!Reserve(w, h, e.x, e.y)) return Full();
        e.w = w;
        e.h = h;
        stbtt_MakeGlyphBitmap(
            &font.info, atlas.pixels.data() + static_cast<std::size_t>(e.y) * atlas.width + e.x, w,
            h, atlas.width, scale, scale, glyphIndex);
        ++atlas.version;
        return e;
    }

    // The glyph's coverage grown by `quarters` / 4 texels. A texel's coverage is how far the
    // grown edge passes it: reading each covered source texel as an edge `coverage - 0.5`
    // texels beyond its centre, the nearest edge grown by the radius decides.
    Entry BakeOutline(Entry glyph, int quarters) {
        const float radius = static_cast<float>(quarters) / 4.0f;
        const int grow = static_cast<int>(std::ceil(radius)) + 1;
        std::vector<float> source(static_cast<std::size_t>(glyph.w) * glyph.h);
        for (int y = 0; y < glyph.h; ++y) {
            for (int x = 0; x < glyph.w; ++x) {
                const std::size_t at =
                    static_cast<std::size_t>(glyph.y + y) * atlas.width + glyph.x + x;
                source[static_cast<std::size_t>(y) * glyph.w + x] = atlas.pixels[at] / 255.0f;
            }
        }
        Entry e;
        e.x0 = glyph.x0 - grow;
        e.y0 = glyph.y0 - grow;
        const int w = glyph.w + 2 * grow, h = glyph.h + 2 * grow;
        if (!Reserve(w, h, e.x, e.y)) return Full();
        e.w = w;
        e.h = h;
        const int reach = static_cast<int>(std::ceil(radius + 1.0f));
        for (int oy = 0; oy < h; ++oy) {
            for (int ox = 0; ox < w; ++ox) {
                // This texel's centre in the source glyph's texels.
                const int cx = ox - grow, cy = oy - grow;
                float best = 0.0f;
                for (int sy = std::max(0, cy - reach); sy <= std::min(glyph.h - 1, cy + reach);
                     ++sy) {
                    for (int sx = std::max(0, cx - reach); sx <= std::min(glyph.w - 1, cx + reach);
                         ++sx) {
                        const float coverage = source[static_cast<std::size_t>(sy) * glyph.w + sx];
                        if (coverage <= 0.0f) continue;
                        const float d =
                            std::hypot(static_cast<float>(cx - sx), static_cast<float>(cy - sy));
                        best = std::max(best, std::clamp(radius + coverage - d, 0.0f, 1.0f));
                    }
                }
                atlas.pixels[static_cast<std::size_t>(e.y + oy) * atlas.width + e.x + ox] =
                    static_cast<std::uint8_t>(std::lround(best * 255.0f));
            }
        }
        ++atlas.version;
        return e;
    }

    // No room: the glyph is left out (and stays out, so this is reported once per atlas).
    Entry Full() {
        if (!fullReported) {
            fullReported = true;
            Log::Warning(
                fmt::format("the {} px font atlas is full; further glyphs at that size "
                            "are not drawn",
                            atlas.bakeSize));
        }
        return {};
    }
};

struct Font::Line {
    std::size_t begin = 0;
    std::size_t end = 0;   // after its last character that is not a space
    std::size_t next = 0;  // where the next line begins
    float width = 0.0f;    // without trailing spaces
    bool newline = false;  // it ended at a '\n'
};

Font::Font() = default;
Font::~Font() = default;

bool Font::Load(const std::filesystem::path& file, std::string& error) {
    impl_.reset();
    atlases_.clear();
    file_ = file;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot open the font file '{}'", file.string());
        return false;
    }
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The library trusts the file's offsets; a damaged copy is refused before it reads one.
    std::string damage;
    const FontFileKind kind = CheckFontFile(impl->data, damage);
    if (kind == FontFileKind::Damaged) {
        error = fmt::format("'{}' is a damaged font: {}", file.string(), damage);
        return false;
    }
    const int offset =
        kind == FontFileKind::Font ? stbtt_GetFontOffsetForIndex(impl->data.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        error = fmt::format("'{}' is not a TrueType font", file.string());
        return false;
    }
    impl->emScale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    impl_ = std::move(impl);
    return true;
}

bool Font::IsLoaded() const {
    return impl_ != nullptr;
}

float Font::Ascent(float pixelSize) const {
    return impl_ ? impl_->ascent * impl_->emScale * pixelSize : 0.0f;
}

float Font::Descent(float pixelSize) const {
    return impl_ ? impl_->descent * impl_->emScale * pixelSize : 0.0f;
}

float Font::LineHeight(float pixelSize) const {
    if (!impl_) return 0.0f;
    return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->emScale * pixelSize;
}

int Font::BakeSize(float pixelSize) {
    if (!(pixelSize > 1.0f)) return 1;  // NaN included
    if (pixelSize <= kExactBakeSizes) return static_cast<int>(std::lround(pixelSize));
    const float steps = std::round(std::log(pixelSize / kExactBakeSizes) / std::log(kBakeStep));
    const float size = kExactBakeSizes * std::pow(kBakeStep, steps);
    return std::min(static_cast<int>(std::lround(size)), kMaxBakeSize);
}

bool Font::Outline(const GlyphQuad& glyph, float width, GlyphQuad& out) {
    if (!impl_ || glyph.atlas < 0 || static_cast<std::size_t>(glyph.atlas) >= atlases_.size() ||
        !(glyph.scale > 0.0f) || !(width > 0.0f)) {
        return false;
    }
    Baked& baked = *atlases_[glyph.atlas];
    const auto it = baked.glyphs.find(glyph.codePoint);
    if (it == baked.glyphs.end() || it->second.w == 0) return false;
    const float quarters = std::min(width / glyph.scale * 4.0f, float{kMaxOutlineQuarters});
    const int steps = static_cast<int>(std::lround(quarters));
    if (steps <= 0) return false;
    const Baked::Entry& rim = baked.GetOutline(glyph.codePoint, it->second, steps);
    if (rim.w == 0) return false;
    const float grow = static_cast<float>(rim.w - it->second.w) * 0.5f * glyph.scale;
    out = glyph;
    out.screen = {glyph.screen.min - grow, glyph.screen.max + grow};
    out.texMin = {static_cast<float>(rim.x), static_cast<float>(rim.y)};
    out.texMax = {static_cast<float>(rim.x + rim.w), static_cast<float>(rim.y + rim.h)};
    return true;
}

const FontAtlas& Font::GetAtlas(std::size_t index) const {
    return atlases_.at(index)->atlas;
}

int Font::AtlasIndexFor(int bakeSize) {
    for (std::size_t i = 0; i < atlases_.size(); ++i) {
        if (atlases_[i]->atlas.bakeSize == bakeSize) return static_cast<int>(i);
    }
    auto baked = std::make_unique<Baked>();
    FontAtlas& atlas = baked->atlas;
    atlas.bakeSize = bakeSize;
    atlas.width = AtlasWidthFor(bakeSize);
    atlas.height = 64;
    atlas.pixels.assign(static_cast<std::size_t>(atlas.width) * atlas.height, 0);
    atlases_.push_back(std::move(baked));
    return static_cast<int>(atlases_.size() - 1);
}

Font::Line Font::NextLine(std::string_view text, std::size_t start, float pixelSize,
                          float wrapWidth) {
    const float scale = impl_->emScale * pixelSize;
    Line line;
    line.begin = start;
    line.end = start;
    float x = 0.0f;
    int previous = -1;
    // The last place the line could break: after the content before a run of spaces.
    bool canBreak = false;
    std::size_t breakEnd = start, breakNext = start;
    float breakWidth = 0.0f;

    std::size_t i = start;
    while (i < text.size()) {
        std::uint32_t cp = DecodeUtf8(text, i);
        if (cp == '\n') {
            line.next = i;
            line.newline = true;
            return line;
        }
        if (cp == '\r') continue;
        if (cp == '\t') cp = ' ';
        const Impl::GlyphInfo& g = impl_->Glyph(cp);
        const float advance = (impl_->Kern(previous, g.index) + g.advance) * scale;
        previous = g.index;
        if (cp == ' ') {
            if (line.end > start) {
                canBreak = true;
                breakEnd = line.end;
                breakWidth = line.width;
                breakNext = i;
            }
            x += advance;
            continue;
        }
        if (wrapWidth > 0.0f && canBreak && x + advance > wrapWidth) {
            line.end = breakEnd;
            line.width = breakWidth;
            line.next = breakNext;
            return line;
        }
        x += advance;
        line.end = i;
        line.width = x;
    }
    line.next = text.size();
    return line;
}

float Font::MeasureWidth(std::string_view text, float pixelSize) {
    return Measure(text, pixelSize).x;
}

Vector2 Font::Measure(std::string_view text, float pixelSize, float wrapWidth) {
    if (!impl_ || text.empty()) return Vector2(0.0f);
    float width = 0.0f;
    int lines = 0;
    for (std::size_t pos = 0;;) {
        const Line line = NextLine(text, pos, pixelSize, wrapWidth);
        width = std::max(width, line.width);
        ++lines;
        if (line.next >= text.size() && !line.newline) break;
        pos = line.next;
    }
    const float height =
        (lines - 1) * LineHeight(pixelSize) + Ascent(pixelSize) - Descent(pixelSize);
    return {width, height};
}

void Font::Layout(std::string_view text, float pixelSize, const UiRect& box, TextAlign align,
                  std::vector<GlyphQuad>& out) {
    if (!impl_ || text.empty() || !(pixelSize > 0.0f)) return;
    const float wrapWidth = std::max(box.Width(), 0.0f);
    const Vector2 block = Measure(text, pixelSize, wrapWidth);
    const float lineHeight = LineHeight(pixelSize);
    const float top = box.Center().y + block.y * 0.5f;
    float baseline = top - Ascent(pixelSize);

    const float scale = impl_->emScale * pixelSize;
    const int bakeSize = BakeSize(pixelSize);
    const int atlasIndex = AtlasIndexFor(bakeSize);
    Baked& baked = *atlases_[atlasIndex];
    const float drawScale = pixelSize / static_cast<float>(bakeSize);

    for (std::size_t pos = 0;;) {
        const Line line = NextLine(text, pos, pixelSize, wrapWidth);
        float x = box.min.x;
        if (align == TextAlign::Center) x = box.Center().x - line.width * 0.5f;
        if (align == TextAlign::Right) x = box.max.x - line.width;
        // Whole pixels for the baseline: glyphs baked at the size drawn land texel on pixel.
        const float y = std::round(baseline);
        int previous = -1;
        for (std::size_t i = line.begin; i < line.end;) {
            std::uint32_t cp = DecodeUtf8(text, i);
            if (cp == '\r') continue;
            if (cp == '\t') cp = ' ';
            const Impl::GlyphInfo& g = impl_->Glyph(cp);
            x += impl_->Kern(previous, g.index) * scale;
            previous = g.index;
            const Baked::Entry& e = baked.Get(*impl_, cp, g.index);
            if (e.w > 0) {
                GlyphQuad q;
                const float left = std::round(x) + e.x0 * drawScale;
                const float upper = y - e.y0 * drawScale;
                q.screen = {{left, upper - e.h * drawScale}, {left + e.w * drawScale, upper}};
                q.texMin = {static_cast<float>(e.x), static_cast<float>(e.y)};
                q.texMax = {static_cast<float>(e.x + e.w), static_cast<float>(e.y + e.h)};
                q.atlas = atlasIndex;
                q.codePoint = cp;
                q.scale = drawScale;
                out.push_back(q);
            }
            x += g.advance * scale;
        }
        if (line.next >= text.size() && !line.newline) break;
        pos = line.next;
        baseline -= lineHeight;
    }
}

}  // namespace engine
