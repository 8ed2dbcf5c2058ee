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
        const float c = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
        return static_cast<std::uint32_t>(std::lround(c * 255.0f));
    };
    return byte(color.r) | byte(color.g) << 8 | byte(color.b) << 16 | byte(color.a) << 24;
}

void UiDrawList::MultiplyAlpha(std::size_t firstVertex, float alpha) {
    const float a = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
    for (std::size_t i = firstVertex; i < vertices_.size(); ++i) {
        std::uint32_t& c = vertices_[i].color;
        const auto faded = static_cast<std::uint32_t>(std::lround(static_cast<float>(c >> 24) * a));
        c = (c & 0x00ffffffu) | faded << 24;
    }
}

void UiDrawList::AddRect(const UiRect& rect, const Color& color, const UiRect& clip) {
    if (!Visible(color) || rect.Empty() || rect.Intersect(clip).Empty()) return;
    const std::uint32_t c = PackColor(color);
    const Vertex corners[4] = {{rect.min, {0.5f, 0.5f}, c},
                               {{rect.max.x, rect.min.y}, {0.5f, 0.5f}, c},
                               {rect.max, {0.5f, 0.5f}, c},
                               {{rect.min.x, rect.max.y}, {0.5f, 0.5f}, c}};
    Append(kWhiteTexture, clip, corners);
}

void UiDrawList::AddQuad(const Vector2 (&corners)[4], const Color& color, const UiRect& clip) {
    if (!Visible(color)) return;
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
    const UiRect& r = glyph.screen;
    if (!Visible(color) || r.Empty() || r.Intersect(clip).Empty()) return;
    const std::uint32_t c = PackColor(color);
    // Atlas rows run top-down: the glyph's top edge is texMin.y.
    const Vertex corners[4] = {{r.min, {glyph.texMin.x, glyph.texMax.y}, c},
                               {{r.max.x, r.min.y}, glyph.texMax, c},
                               {r.max, {glyph.texMax.x, glyph.texMin.y}, c},
                               {{r.min.x, r.max.y}, glyph.texMin, c}};
    Append(glyph.atlas, clip, corners);
}

void UiDrawList::Append(int texture, const UiRect& clip, const Vertex (&corners)[4]) {
    if (commands_.empty() || commands_.back().texture != texture || commands_.back().clip != clip) {
        commands_.push_back({texture, clip, static_cast<std::uint32_t>(vertices_.size()), 0});
    }
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order)
        vertices_.push_back(corners[i]);
    commands_.back().count += 6;
}

}  // namespace engine
