#pragma once
// How each screen element looks: turns a laid-out UI into a UiDrawList, element by element in
// the layout's order, so later elements cover earlier ones.
//
//   painter.Paint(layout, &pointer, &font, list);
//
// Per element, bottom to top:
//   Image      without a sprite: its colour over its rect; fillAmount fills it from the left (a
//              health bar at 0.3 shows its left 30%). With a cornerRadius or an outlineWidth
//              (in the rect's units, scaled like it) it is a rounded rectangle with the outline
//              inside its edge: one quad a pixel larger than the rect all round, whose corners
//              and edges the backend's fragment shader cuts out and antialiases from the
//              distance to the outline (UiDrawList::RoundedRect): one quad like a plain rect,
//              and the same look at any scale; a fill amount cuts it, rounded corners and all,
//              rather than squeezing it.
//              With a sprite (which ignores cornerRadius and the outline): the sprite's texels
//              tinted by the colour. Simple: one quad over
//              the rect. Sliced (imageType 1, a sprite with a border): nine quads, the corners
//              at the border's size in the rect's units (one sprite pixel a unit: they scale
//              with the canvas, not with the rect), the edges stretched along their side and
//              the middle both ways; a rect smaller than its two borders shrinks them alike,
//              and a side of no width adds nothing. fillAmount cuts either from the right,
//              taking the texture with it. A sprite that cannot be loaded draws as the plain
//              colour, after a warning (once per name) that names the sprite and the object.
//              Two sprite names are shapes of their own: "circle" is an ellipse filling the
//              rect, "ring" its outline band (a sixth of the radius thick); both ignore
//              fillAmount.
//   Button     tints its own Image: lighter while hovered, darker while pressed, faded while not
//              interactable. A button without an Image shows a faint light or dark wash over its
//              rect while hovered or pressed, so a tap always shows.
//   Toggle     its Image tinted like a button's, then, unless it has marks of its own (onMark,
//              offMark), a check box in a square at the left of its rect (the full rect when it
//              is square) with a check mark while it is on
//   Scrollbar  a track (its Image, or a dim default without one) and a handle `size` of the
//              bar's length at `value` along it: left to right on a bar wider than tall, bottom
//              to top on one taller than wide. The handle is dark on a light track, light on a
//              dark one.
//   Text       its text in its colour at fontSize × the element's scale, aligned as it says,
//              centred vertically; wrapped to the rect's width. Under it, its outline (each
//              glyph's Font::Outline quad in outlineColor, when outlineWidth > 0), and under
//              that its shadow (the outline's quads, or the glyphs' without one, moved by
//              shadowOffset in shadowColor, when that colour shows).
// Everything is clipped to the element's clip rect (its scroll view), and every colour is
// multiplied by the element's alpha (its CanvasGroups'); buttons and toggles under a group that is
// not interactable are drawn as not interactable.
//
// The painter allocates nothing for a frame like the last one: it keeps its glyph vectors, and
// sprites are looked up by a hashed name (loaded the first time they are drawn).
//
// The debug box (F3) is a dim box at the left edge, halfway up, with lines of white text: frame
// statistics. It keeps clear of the top corners, where the game shows its coins and its pause.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui_render/font.h"
#include "engine/ui_render/sprite_atlas.h"
#include "engine/ui_render/ui_draw_list.h"
#include "engine/ui_render/ui_layout.h"
#include "engine/ui_render/ui_pointer_input.h"

namespace engine {

class UiPainter {
public:
    static constexpr std::string_view kCircleSprite = "circle";
    static constexpr std::string_view kRingSprite = "ring";

    // Where sprites come from; null (the default): none, and images with a sprite other than
    // the built-in shapes draw their plain colour without a word. Not owned.
    void SetSprites(SpriteAtlas* sprites) { sprites_ = sprites; }

    // Appends the layout's elements to `out`. `pointer` (hover and pressed states) and `font`
    // may be null: no states, no text.
    void Paint(const UiLayout& layout, const UiPointerInput* pointer, Font* font, UiDrawList& out);
    // Appends the debug box for a screen of this height.
    void PaintDebug(std::span<const std::string> lines, int screenHeight, Font& font,
                    UiDrawList& out);

    // The colour of a button's or toggle's Image in a pointer state.
    static Color Tint(const Color& color, UiPointerState state, bool interactable);
    // The debug box's text size on a screen of this height.
    static float DebugTextSize(int screenHeight);

private:
    void PaintImage(const UiLayout::Element& e, const Color& color, const Color& outline,
                    UiDrawList& out);
    void PaintSliced(const UiLayout::Element& e, const Sprite& sprite, const Color& color,
                     float cut, UiDrawList& out);
    // The element's sprite, or null (warning the first time its name fails).
    const Sprite* FindSprite(const UiLayout::Element& e);
    void PaintText(const UiLayout::Element& e, Font& font, UiDrawList& out);
    void PaintToggle(const UiLayout::Element& e, UiDrawList& out);
    void PaintScrollbar(const UiLayout::Element& e, UiDrawList& out);

    SpriteAtlas* sprites_ = nullptr;
    std::vector<GlyphQuad> glyphs_;    // reused for every text
    std::vector<GlyphQuad> outlines_;  // and their outlines
};

}  // namespace engine
