/*
 * Turns rectangles, quads, glyphs, sprites and rounded rectangles into triangles with packed
 * colours, grouped into draw commands. Each shape method first drops what would not show, then
 * builds four corners and hands them to Append, where the vertex and command lists grow. Vertices
 * are added at the end, so the order of calls is the drawing order. Fading works afterwards on
 * vertices already stored, which is why it needs the index where a stretch began.
 */
#include "engine/ui_render/ui_draw_list.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool Visible(const Color& color) {
    return color.a > 0.0f;
}

}  // namespace

void UiDrawList::Clear() {
    vertices_.clear();
    commands_.clear();
}

std::uint32_t UiDrawList::PackColor(const Color& color) {
    const auto byte = [](float f) {
        // NaN is caught first because clamp would let it through and lround has no defined result
        // for it. Rounding to nearest makes 0.5 come out as 128 (127.5 rounded away from zero).
        const float c = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
        return static_cast<std::uint32_t>(std::lround(c * 255.0f));
    };
    return byte(color.r) | byte(color.g) << 8 | byte(color.b) << 16 | byte(color.a) << 24;
}

void UiDrawList::MultiplyAlpha(std::size_t firstVertex, float alpha) {
    const float a = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
    const auto fade = [a](std::uint32_t& c) {
        // Works on the packed byte, so only the top eight bits change: alpha 128 faded by 0.5
        // becomes 64. Nested fades multiply, each rounding once more.
        const auto faded = static_cast<std::uint32_t>(std::lround(static_cast<float>(c >> 24) * a));
        c = (c & 0x00ffffffu) | faded << 24;
    };
    // A rounded rectangle's outline fades with its fill.
    for (std::size_t i = firstVertex; i < vertices_.size(); ++i) {
        fade(vertices_[i].color);
        fade(vertices_[i].outlineColor);
    }
}

void UiDrawList::AddRect(const UiRect& rect, const Color& color, const UiRect& clip) {
    if (!Visible(color) || rect.Empty() || rect.Intersect(clip).Empty()) return;
    const std::uint32_t c = PackColor(color);
    // Corners go bottom-left, bottom-right, top-right, top-left; Append's triangle order relies on
    // them running around the shape.
    const Vertex corners[4] = {{rect.min, {0.5f, 0.5f}, c},
                               {{rect.max.x, rect.min.y}, {0.5f, 0.5f}, c},
                               {rect.max, {0.5f, 0.5f}, c},
                               {{rect.min.x, rect.max.y}, {0.5f, 0.5f}, c}};
    Append(kWhiteTexture, clip, corners);
}

void UiDrawList::AddQuad(const Vector2 (&corners)[4], const Color& color, const UiRect& clip) {
    if (!Visible(color)) return;
    // The tests below use the bounding box of the corners, so a slanted quad is kept whenever its
    // box meets the clip, even if the quad itself does not.
    UiRect bounds{corners[0], corners[0]};
    for (const Vector2& p : corners) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
    if (bounds.Empty() || bounds.Intersect(clip).Empty()) return;
    const std::uint32_t c = PackColor(color);
    const Vertex vertices[4] = {{corners[0], {0.5f, 0.5f}, c},
                                {corners[1], {0.5f, 0.5f}, c},
                                {corners[2], {0.5f, 0.5f}, c},
                                {corners[3], {0.5f, 0.5f}, c}};
    Append(kWhiteTexture, clip, vertices);
}

void UiDrawList::AddGlyph(const GlyphQuad& glyph, const Color& color, const UiRect& clip) {
    AddTextured(glyph.atlas, glyph.screen, glyph.texMin, glyph.texMax, color, clip);
}

void UiDrawList::AddSprite(const UiRect& rect, Vector2 texMin, Vector2 texMax, const Color& color,
                           const UiRect& clip) {
    AddTextured(kSpriteTexture, rect, texMin, texMax, color, clip);
}

void UiDrawList::AddTextured(int texture, const UiRect& r, Vector2 texMin, Vector2 texMax,
                             const Color& color, const UiRect& clip) {
    if (!Visible(color) || r.Empty() || r.Intersect(clip).Empty()) return;
    const std::uint32_t c = PackColor(color);
    // Texture rows run top-down: the rect's top edge is texMin.y.
    const Vertex corners[4] = {{r.min, {texMin.x, texMax.y}, c},
                               {{r.max.x, r.min.y}, texMax, c},
                               {r.max, {texMax.x, texMin.y}, c},
                               {{r.min.x, r.max.y}, texMin, c}};
    Append(texture, clip, corners);
}

void UiDrawList::AddRoundedRect(const RoundedRect& s, const UiRect& clip) {
    const float outline = std::max(s.outlineWidth, 0.0f);
    if (!Visible(s.fill) && !(outline > 0.0f && Visible(s.outline))) return;
    if (s.rect.Empty()) return;
    // The quad is grown by the feather so that the soft edge has pixels to fall on. The cut comes
    // after the growth, so a cut side ends sharply at cutRight with no feather beyond it.
    UiRect quad{s.rect.min - kFeather, s.rect.max + kFeather};
    quad.max.x = std::min(quad.max.x, s.cutRight);
    if (quad.Empty() || quad.Intersect(clip).Empty()) return;
    // Centre and half size come from the full rect, not the cut quad, so cutting does not reshape
    // the corners. For a rect from x 0 to 100 cut at 40, the quad spans -1 to 40 and its offsets
    // from the centre run from -51 to -10, with a half width of 50.
    const Vector2 centre = s.rect.Center();
    const Vector2 half = s.rect.Size() * 0.5f;
    const float radius = std::clamp(s.radius, 0.0f, std::min(half.x, half.y));
    const Vector4 shape{half, radius, outline};
    const std::uint32_t fill = PackColor(s.fill);
    const std::uint32_t edge = outline > 0.0f ? PackColor(s.outline) : 0;
    const Vector2 points[4] = {
        quad.min, {quad.max.x, quad.min.y}, quad.max, {quad.min.x, quad.max.y}};
    Vertex corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = {points[i], points[i] - centre, fill, shape, edge};
    Append(kShapeTexture, clip, corners);
}

void UiDrawList::Append(int texture, const UiRect& clip, const Vertex (&corners)[4]) {
    // Only the latest command can be extended. Joining an earlier one with the same texture and
    // clip would draw this quad beneath shapes added in between.
    if (commands_.empty() || commands_.back().texture != texture || commands_.back().clip != clip) {
        commands_.push_back({texture, clip, static_cast<std::uint32_t>(vertices_.size()), 0});
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2. Vertices are written out six
    // per quad without an index buffer, which QuadCount relies on.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order)
        vertices_.push_back(corners[i]);
    commands_.back().count += 6;
}

}  // namespace engine
