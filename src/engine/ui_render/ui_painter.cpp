/*
 * Walks the laid-out elements once and turns each into quads, sprites, rounded rectangles and
 * glyphs appended to a draw list, which is the sole output. Paint works out an element's pointer
 * state and tint, then hands it to the image, toggle, scrollbar and text painters, whose call
 * order is their stacking order. The left-to-right fill is settled once as an x coordinate, the
 * cut, that the sprite, sliced, rounded and plain paths all obey. Screen y grows upwards here,
 * while atlas rows run downwards. The two glyph vectors are scratch space shared by element text
 * and the debug box, so each user clears them before laying out.
 */
#include "engine/ui_render/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {
namespace {

// Both washes are mostly transparent because they go over a button that has no image, and whatever
// lies beneath must stay visible.
constexpr Color kWashHovered{1.0f, 1.0f, 1.0f, 0.15f};
constexpr Color kWashPressed{0.0f, 0.0f, 0.0f, 0.25f};
constexpr Color kCheckBox{0.0f, 0.0f, 0.0f, 0.35f};
constexpr Color kCheckMark{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kTrack{0.0f, 0.0f, 0.0f, 0.3f};
constexpr Color kLightHandle{0.9f, 0.9f, 0.9f, 0.9f};
constexpr Color kDarkHandle{0.2f, 0.2f, 0.2f, 0.9f};
constexpr Color kDebugBox{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kDebugText{1.0f, 1.0f, 1.0f, 1.0f};

// The weights add up to 1, so a grey returns its own level: 0.5 in all three channels gives 0.5.
// Alpha plays no part, so callers check it separately.
float Luminance(const Color& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// A stroke from a to b of this width, as four corners around it.
void AddStroke(Vector2 a, Vector2 b, float width, const Color& color, const UiRect& clip,
               UiDrawList& out) {
    const Vector2 along = b - a;
    const float length = glm::length(along);
    // Two equal points have no direction, and the division below would be by zero.
    if (length <= 0.0f) return;
    // Perpendicular to the stroke and half its width long. From (0, 0) to (10, 0) at width 2, side
    // is (0, 1) and the corners are (0, -1), (10, -1), (10, 1), (0, 1), in order round the edge.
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
    // One full turn in radians over 48 segments, 7.5 degrees each.
    constexpr float kStep = 6.28318530718f / kShapeSegments;
    Vector2 outer0 = centre + Vector2(radius.x, 0.0f);
    // With inner at 0 both inner points fall on the centre, so each quad collapses to a triangle
    // and the same loop draws a filled ellipse.
    Vector2 inner0 = centre + Vector2(radius.x * inner, 0.0f);
    for (int i = 1; i <= kShapeSegments; ++i) {
        const Vector2 dir(std::cos(kStep * static_cast<float>(i)),
                          std::sin(kStep * static_cast<float>(i)));
        // The product is per axis, which is what makes an ellipse of a rect that is not square.
        const Vector2 outer1 = centre + dir * radius;
        const Vector2 inner1 = centre + dir * radius * inner;
        const Vector2 corners[4] = {inner0, outer0, outer1, inner1};
        out.AddQuad(corners, color, clip);
        // The next segment starts from the very points this one ended on, so no gap can open
        // between neighbours.
        outer0 = outer1;
        inner0 = inner1;
    }
}

// A part of a sprite over `rect`, cut off right of `cut` with the texture cut alike.
void AddSpritePart(UiRect rect, Vector2 texMin, Vector2 texMax, const Color& color, float cut,
                   const UiRect& clip, UiDrawList& out) {
    if (rect.max.x > cut) {
        // Wholly beyond the cut. Past this check min.x < cut < max.x, so the width divided by
        // below is above zero.
        if (rect.min.x >= cut) return;
        const float kept = (cut - rect.min.x) / rect.Width();
        // Texture and rect lose the same share, so the picture is cropped and not squeezed. A rect
        // from 100 to 300 cut at 160 keeps 0.3, and a texture span of 0 to 64 then ends at 19.2.
        texMax.x = texMin.x + (texMax.x - texMin.x) * kept;
        rect.max.x = cut;
    }
    out.AddSprite(rect, texMin, texMax, color, clip);
}

}  // namespace

Color UiPainter::Tint(const Color& color, UiPointerState state, bool interactable) {
    Color c = color;
    // Tested before the pointer state, so a disabled control looks the same whether or not the
    // pointer is on it.
    if (!interactable) return {Vector3(c) * 0.78f, c.a * 0.5f};
    // A quarter of the way to white: a channel at 0.4 becomes 0.55, while the pressed case below
    // takes it to 0.28. Alpha is kept in both.
    if (state == UiPointerState::Hovered) return {glm::mix(Vector3(c), Vector3(1.0f), 0.25f), c.a};
    if (state == UiPointerState::Pressed) return {Vector3(c) * 0.7f, c.a};
    return c;
}

float UiPainter::DebugTextSize(int screenHeight) {
    // A 1080 pixel screen gives 22.5, rounded to 23; a 600 pixel one gives 13, raised to the
    // minimum of 14.
    return std::max(14.0f, std::round(static_cast<float>(screenHeight) / 48.0f));
}

void UiPainter::Paint(const UiLayout& layout, const UiPointerInput* pointer, Font* font,
                      UiDrawList& out) {
    for (const UiLayout::Element& e : layout.Elements()) {
        // Written as a negated comparison so that a NaN alpha is skipped too.
        if (!(e.alpha > 0.0f)) continue;  // faded out by its CanvasGroups
        // Must stay alive until the end of the iteration, since it applies the element's alpha to
        // everything added to the list meanwhile.
        const UiDrawList::FadeScope fade(out, e.alpha);
        // A button wins over a toggle on the same element, here and in the interactable test
        // below. Null means the element takes no tint and no pointer state.
        const Component* selectable = e.button ? static_cast<const Component*>(e.button) : e.toggle;
        const bool interactable =
            e.interactable &&
            (e.button ? e.button->interactable : (e.toggle ? e.toggle->interactable : true));
        const UiPointerState state =
            selectable && pointer ? pointer->StateOf(*selectable) : UiPointerState::Normal;

        if (e.image) {
            const bool tinted = selectable != nullptr;
            PaintImage(
                e, tinted ? Tint(e.image->color, state, interactable) : e.image->color,
                tinted ? Tint(e.image->outlineColor, state, interactable) : e.image->outlineColor,
                out);
        } else if (e.button && state != UiPointerState::Normal) {
            out.AddRect(e.screen, state == UiPointerState::Pressed ? kWashPressed : kWashHovered,
                        e.clip);
        }
        // A toggle with marks of its own shows them instead of the built-in check box.
        if (e.toggle && !e.toggle->HasMarks()) PaintToggle(e, out);
        // Comes after the image, which serves as the track and would otherwise cover the handle.
        if (e.scrollbar) PaintScrollbar(e, out);
        if (e.text && font && font->IsLoaded()) PaintText(e, *font, out);
    }
}

void UiPainter::PaintImage(const UiLayout::Element& e, const Color& color, const Color& outline,
                           UiDrawList& out) {
    const Image& image = *e.image;
    // The built-in shapes are matched by name before any fill or atlas lookup, so an atlas sprite
    // with one of these names is never reached.
    if (image.sprite == kCircleSprite) return AddEllipse(e.screen, 0.0f, color, e.clip, out);
    if (image.sprite == kRingSprite) {
        return AddEllipse(e.screen, 1.0f - kRingThickness, color, e.clip, out);
    }
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    // Nothing is drawn at zero fill; the negated form also catches NaN, which clamp lets through.
    if (!(fill > 0.0f)) return;
    // A rect from 100 to 300 filled to 0.3 is cut at x = 160. A full one gets infinity and not its
    // own right edge, so no rounding can trim it.
    const float cut = fill < 1.0f ? e.screen.min.x + e.screen.Width() * fill
                                  : std::numeric_limits<float>::infinity();
    if (!image.sprite.empty()) {
        if (const Sprite* sprite = FindSprite(e)) {
            if (image.imageType == Image::kSliced && sprite->border.Any()) {
                PaintSliced(e, *sprite, color, cut, out);
            } else {
                AddSpritePart(e.screen, sprite->texMin, sprite->texMax, color, cut, e.clip, out);
            }
            return;
        }
    }
    if (image.cornerRadius > 0.0f || image.outlineWidth > 0.0f) {
        // The smaller axis scale is used for both directions, so corners stay circular under
        // uneven scaling: radius 8 at scale (2, 3) becomes 16 pixels.
        const float unit = std::min(std::abs(e.scale.x), std::abs(e.scale.y));
        out.AddRoundedRect({.rect = e.screen,
                            .radius = std::max(image.cornerRadius, 0.0f) * unit,
                            .outlineWidth = std::max(image.outlineWidth, 0.0f) * unit,
                            .fill = color,
                            .outline = outline,
                            .cutRight = cut},
                           e.clip);
        return;
    }
    UiRect filled = e.screen;
    filled.max.x = std::min(filled.max.x, cut);
    out.AddRect(filled, color, e.clip);
}

const Sprite* UiPainter::FindSprite(const UiLayout::Element& e) {
    // Without an atlas the caller falls through to the rounded or plain rectangle, just as it does
    // when a lookup fails.
    if (!sprites_) return nullptr;
    std::string problem;  // written only the first time a name fails
    const Sprite* sprite = sprites_->Find(e.image->sprite, &problem);
    if (!sprite && !problem.empty()) {
        Log::Warning(
            fmt::format("{}; the Image of '{}' draws its plain colour", problem, e.object->Path()));
    }
    return sprite;
}

void UiPainter::PaintSliced(const UiLayout::Element& e, const Sprite& sprite, const Color& color,
                            float cut, UiDrawList& out) {
    const UiRect& r = e.screen;
    const SpriteBorder& b = sprite.border;
    const Vector2 unit = glm::abs(e.scale);
    float left = b.left * unit.x, right = b.right * unit.x;
    float bottom = b.bottom * unit.y, top = b.top * unit.y;
    // Both borders shrink by one factor, keeping their proportion: 20 and 30 on a width of 25
    // become 10 and 15, which leaves the middle column no width. The texture borders below stay
    // unshrunk, so whole corners are still shown, only smaller.
    if (left + right > r.Width()) {
        const float shrink = r.Width() / (left + right);
        left *= shrink;
        right *= shrink;
    }
    if (bottom + top > r.Height()) {
        const float shrink = r.Height() / (bottom + top);
        bottom *= shrink;
        top *= shrink;
    }
    // Columns left to right and rows bottom to top, on the screen and in the atlas (whose rows
    // run top-down, so its bottom row is texMax.y).
    const float xs[4] = {r.min.x, r.min.x + left, r.max.x - right, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + bottom, r.max.y - top, r.max.y};
    const float us[4] = {sprite.texMin.x, sprite.texMin.x + b.left, sprite.texMax.x - b.right,
                         sprite.texMax.x};
    const float vs[4] = {sprite.texMax.y, sprite.texMax.y - b.bottom, sprite.texMin.y + b.top,
                         sprite.texMin.y};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const UiRect cell{{xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}};
            // vs falls as the row rises, so the cell's smaller texture y is vs[row + 1]. Swapping
            // the two would flip each cell upside down. The cut is applied per cell, so columns
            // beyond it vanish and the one it crosses is cropped.
            AddSpritePart(cell, {us[column], vs[row + 1]}, {us[column + 1], vs[row]}, color, cut,
                          e.clip, out);
        }
    }
}

void UiPainter::PaintToggle(const UiLayout::Element& e, UiDrawList& out) {
    // The box is the largest square that fits, flush left and centred vertically: a 200 by 40 rect
    // gets a 40 pixel box.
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
    // A fully transparent track counts as dark whatever its colour, since its luminance is not
    // what shows on screen.
    const Color handle = track.a > 0.0f && Luminance(track) > 0.6f ? kDarkHandle : kLightHandle;
    const float size = std::clamp(e.scrollbar->size, 0.0f, 1.0f);
    const float value = std::clamp(e.scrollbar->value, 0.0f, 1.0f);
    UiRect bar = e.screen;
    if (bar.Width() >= bar.Height()) {
        const float length = bar.Width() * size;
        // The handle travels only over the length it leaves free, so it stays inside the track. On
        // a 200 pixel bar with size 0.25 and value 0.5 it is 50 long and runs from 75 to 125.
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
    // Clamped before the cast so that an out-of-range number never reaches TextAlign. The cast
    // relies on Text's alignment constants having the same values as that enum.
    const int align = std::clamp(text.alignment, Text::kAlignLeft, Text::kAlignRight);
    glyphs_.clear();
    font.Layout(text.text, pixelSize, e.screen, static_cast<TextAlign>(align), glyphs_);

    outlines_.clear();
    const float outlineWidth = text.outlineWidth * std::abs(e.scale.y);
    if (outlineWidth > 0.0f && text.outlineColor.a > 0.0f) {
        GlyphQuad rim;
        for (const GlyphQuad& g : glyphs_) {
            // A glyph for which Outline returns false gets no rim, so outlines_ may hold fewer
            // quads than glyphs_.
            if (font.Outline(g, outlineWidth, rim)) outlines_.push_back(rim);
        }
    }
    const Vector2 offset = text.shadowOffset * glm::abs(e.scale);
    if (text.shadowColor.a > 0.0f && offset != Vector2(0.0f)) {
        // Each quad is taken by copy, because shifting it in place would also move the outline or
        // text drawn afterwards.
        for (GlyphQuad g : outlines_.empty() ? glyphs_ : outlines_) {
            g.screen = {g.screen.min + offset, g.screen.max + offset};
            out.AddGlyph(g, text.shadowColor, e.clip);
        }
    }
    // The whole outline goes down before any letter, so one glyph's rim cannot cover its
    // neighbour.
    for (const GlyphQuad& g : outlines_)
        out.AddGlyph(g, text.outlineColor, e.clip);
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
    // Centres the box vertically, with y upwards: a box 136 high on a 1080 pixel screen spans 472
    // to 608. Whole pixels keep its edges sharp.
    const float top = std::round((static_cast<float>(screenHeight) + height) * 0.5f);
    const UiRect box{{0.0f, top - height}, {width + 2.0f * margin, top}};
    // A clip rect too large to cut anything, as the debug box belongs to no element.
    const UiRect everywhere{Vector2(-1e9f), Vector2(1e9f)};
    out.AddRect(box, kDebugBox, everywhere);
    glyphs_.clear();
    float y = top - margin;
    for (const std::string& line : lines) {
        // Wide enough that the line never wraps.
        const UiRect row{{margin, y - lineHeight}, {margin + width + size, y}};
        // All lines gather in glyphs_ and are drawn together below, which relies on Layout
        // appending to the vector and not replacing its contents.
        font.Layout(line, size, row, TextAlign::Left, glyphs_);
        y -= lineHeight;
    }
    for (const GlyphQuad& g : glyphs_)
        out.AddGlyph(g, kDebugText, everywhere);
}

}  // namespace engine
