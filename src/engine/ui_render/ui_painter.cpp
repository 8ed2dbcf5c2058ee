#include "engine/ui_render/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {
namespace {

constexpr Color kWashHovered{1.0f, 1.0f, 1.0f, 0.15f};
constexpr Color kWashPressed{0.0f, 0.0f, 0.0f, 0.25f};
constexpr Color kCheckBox{0.0f, 0.0f, 0.0f, 0.35f};
constexpr Color kCheckMark{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kTrack{0.0f, 0.0f, 0.0f, 0.3f};
constexpr Color kLightHandle{0.9f, 0.9f, 0.9f, 0.9f};
constexpr Color kDarkHandle{0.2f, 0.2f, 0.2f, 0.9f};
constexpr Color kDebugBox{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kDebugText{1.0f, 1.0f, 1.0f, 1.0f};

float Luminance(const Color& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// A stroke from a to b of this width, as four corners around it.
void AddStroke(Vector2 a, Vector2 b, float width, const Color& color, const UiRect& clip,
               UiDrawList& out) {
    const Vector2 along = b - a;
    const float length = glm::length(along);
    if (length <= 0.0f) return;
    const Vector2 side = Vector2(-along.y, along.x) / length * (width * 0.5f);
    const Vector2 corners[4] = {a - side, b - side, b + side, a + side};
    out.AddQuad(corners, color, clip);
}

// Built-in sprites: shapes drawn from the element's rect, for screen controls that need
// round parts (sticks, wheels) without a picture file.
constexpr int kShapeSegments = 48;
constexpr float kRingThickness = 0.16f;  // of the radius

// An ellipse filling `rect`, or its outline band when `inner` > 0 (inner radius as a fraction of
// the outer).
void AddEllipse(const UiRect& rect, float inner, const Color& color, const UiRect& clip,
                UiDrawList& out) {
    const Vector2 centre = rect.Center();
    const Vector2 radius = Vector2(rect.Width(), rect.Height()) * 0.5f;
    constexpr float kStep = 6.28318530718f / kShapeSegments;
    Vector2 outer0 = centre + Vector2(radius.x, 0.0f);
    Vector2 inner0 = centre + Vector2(radius.x * inner, 0.0f);
    for (int i = 1; i <= kShapeSegments; ++i) {
        const Vector2 dir(std::cos(kStep * static_cast<float>(i)),
                          std::sin(kStep * static_cast<float>(i)));
        const Vector2 outer1 = centre + dir * radius;
        const Vector2 inner1 = centre + dir * radius * inner;
        const Vector2 corners[4] = {inner0, outer0, outer1, inner1};
        out.AddQuad(corners, color, clip);
        outer0 = outer1;
        inner0 = inner1;
    }
}

}  // namespace

Color UiPainter::Tint(const Color& color, UiPointerState state, bool interactable) {
    Color c = color;
    if (!interactable) return {Vector3(c) * 0.78f, c.a * 0.5f};
    if (state == UiPointerState::Hovered) return {glm::mix(Vector3(c), Vector3(1.0f), 0.25f), c.a};
    if (state == UiPointerState::Pressed) return {Vector3(c) * 0.7f, c.a};
    return c;
}

float UiPainter::DebugTextSize(int screenHeight) {
    return std::max(14.0f, std::round(static_cast<float>(screenHeight) / 48.0f));
}

void UiPainter::Paint(const UiLayout& layout, const UiPointerInput* pointer, Font* font,
                      UiDrawList& out) {
    for (const UiLayout::Element& e : layout.Elements()) {
        if (!(e.alpha > 0.0f)) continue;  // faded out by its CanvasGroups
        const UiDrawList::FadeScope fade(out, e.alpha);
        const Component* selectable = e.button ? static_cast<const Component*>(e.button) : e.toggle;
        const bool interactable =
            e.interactable &&
            (e.button ? e.button->interactable : (e.toggle ? e.toggle->interactable : true));
        const UiPointerState state =
            selectable && pointer ? pointer->StateOf(*selectable) : UiPointerState::Normal;

        if (e.image) {
            const Color color =
                selectable ? Tint(e.image->color, state, interactable) : e.image->color;
            if (e.image->sprite == kCircleSprite) {
                AddEllipse(e.screen, 0.0f, color, e.clip, out);
            } else if (e.image->sprite == kRingSprite) {
                AddEllipse(e.screen, 1.0f - kRingThickness, color, e.clip, out);
            } else {
                UiRect filled = e.screen;
                filled.max.x =
                    filled.min.x + filled.Width() * std::clamp(e.image->fillAmount, 0.0f, 1.0f);
                out.AddRect(filled, color, e.clip);
            }
        } else if (e.button && state != UiPointerState::Normal) {
            out.AddRect(e.screen, state == UiPointerState::Pressed ? kWashPressed : kWashHovered,
                        e.clip);
        }
        if (e.toggle) PaintToggle(e, out);
        if (e.scrollbar) PaintScrollbar(e, out);
        if (e.text && font && font->IsLoaded()) PaintText(e, *font, out);
    }
}

void UiPainter::PaintToggle(const UiLayout::Element& e, UiDrawList& out) {
    const float side = std::min(e.screen.Width(), e.screen.Height());
    const Vector2 min{e.screen.min.x, e.screen.Center().y - side * 0.5f};
    out.AddRect(UiRect::FromMinSize(min, Vector2(side)), kCheckBox, e.clip);
    if (!e.toggle->isOn) return;
    // A tick: a short stroke down to the low point, a long one up to the right. Each runs half a
    // stroke past the low point so the two meet without a notch.
    const auto at = [&](float x, float y) { return min + Vector2(x, y) * side; };
    const float width = side * 0.13f;
    const Vector2 low = at(0.42f, 0.26f);
    const Vector2 left = at(0.2f, 0.5f);
    const Vector2 right = at(0.8f, 0.74f);
    const float reach = width * 0.5f;
    AddStroke(left, low + glm::normalize(low - left) * reach, width, kCheckMark, e.clip, out);
    AddStroke(low - glm::normalize(right - low) * reach, right, width, kCheckMark, e.clip, out);
}

void UiPainter::PaintScrollbar(const UiLayout::Element& e, UiDrawList& out) {
    Color track = kTrack;
    if (e.image) {
        track = e.image->color;  // drawn above as the element's image
    } else {
        out.AddRect(e.screen, kTrack, e.clip);
    }
    const Color handle = track.a > 0.0f && Luminance(track) > 0.6f ? kDarkHandle : kLightHandle;
    const float size = std::clamp(e.scrollbar->size, 0.0f, 1.0f);
    const float value = std::clamp(e.scrollbar->value, 0.0f, 1.0f);
    UiRect bar = e.screen;
    if (bar.Width() >= bar.Height()) {
        const float length = bar.Width() * size;
        bar.min.x += (bar.Width() - length) * value;
        bar.max.x = bar.min.x + length;
    } else {
        const float length = bar.Height() * size;
        bar.min.y += (bar.Height() - length) * value;
        bar.max.y = bar.min.y + length;
    }
    out.AddRect(bar, handle, e.clip);
}

void UiPainter::PaintText(const UiLayout::Element& e, Font& font, UiDrawList& out) {
    const Text& text = *e.text;
    if (text.text.empty()) return;
    const float pixelSize = static_cast<float>(text.fontSize) * std::abs(e.scale.y);
    if (!(pixelSize >= 1.0f)) return;
    const int align = std::clamp(text.alignment, Text::kAlignLeft, Text::kAlignRight);
    glyphs_.clear();
    font.Layout(text.text, pixelSize, e.screen, static_cast<TextAlign>(align), glyphs_);
    for (const GlyphQuad& g : glyphs_)
        out.AddGlyph(g, text.color, e.clip);
}

void UiPainter::PaintDebug(std::span<const std::string> lines, int screenHeight, Font& font,
                           UiDrawList& out) {
    if (lines.empty() || !font.IsLoaded() || screenHeight <= 0) return;
    const float size = DebugTextSize(screenHeight);
    const float margin = std::round(size * 0.5f);
    const float lineHeight = std::ceil(font.LineHeight(size));
    float width = 0.0f;
    for (const std::string& line : lines)
        width = std::max(width, font.MeasureWidth(line, size));
    const float height = lineHeight * static_cast<float>(lines.size()) + 2.0f * margin;
    const float top = std::round((static_cast<float>(screenHeight) + height) * 0.5f);
    const UiRect box{{0.0f, top - height}, {width + 2.0f * margin, top}};
    const UiRect everywhere{Vector2(-1e9f), Vector2(1e9f)};
    out.AddRect(box, kDebugBox, everywhere);
    glyphs_.clear();
    float y = top - margin;
    for (const std::string& line : lines) {
        // Wide enough that the line never wraps.
        const UiRect row{{margin, y - lineHeight}, {margin + width + size, y}};
        font.Layout(line, size, row, TextAlign::Left, glyphs_);
        y -= lineHeight;
    }
    for (const GlyphQuad& g : glyphs_)
        out.AddGlyph(g, kDebugText, everywhere);
}

}  // namespace engine
