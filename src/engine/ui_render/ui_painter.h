#pragma once
// How each screen element looks: turns a laid-out UI into a UiDrawList, element by element in
// the layout's order, so later elements cover earlier ones.
//
//   painter.Paint(layout, &pointer, &font, list);
//
// Per element, bottom to top:
//   Image      its colour over its rect; fillAmount fills it from the left (a health bar at 0.3
//              shows its left 30%). Two sprite names are shapes of their own: "circle" is an
//              ellipse filling the rect, "ring" its outline band (a sixth of the radius
//              thick); both ignore fillAmount.
//   Button     tints its own Image: lighter while hovered, darker while pressed, faded while not
//              interactable. A button without an Image shows a faint light or dark wash over its
//              rect while hovered or pressed, so a tap always shows.
//   Toggle     its Image tinted like a button's, then a check box in a square at the left of its
//              rect (the full rect when it is square) with a check mark while it is on
//   Scrollbar  a track (its Image, or a dim default without one) and a handle `size` of the
//              bar's length at `value` along it: left to right on a bar wider than tall, bottom
//              to top on one taller than wide. The handle is dark on a light track, light on a
//              dark one.
//   Text       its text in its colour at fontSize × the element's scale, aligned as it says,
//              centred vertically; wrapped to the rect's width
// Everything is clipped to the element's clip rect (its scroll view), and every colour is
// multiplied by the element's alpha (its CanvasGroups'); buttons and toggles under a group that is
// not interactable are drawn as not interactable.
//
// The debug box (F3) is a dim box at the left edge, halfway up, with lines of white text: frame
// statistics. It keeps clear of the top corners, where the game shows its coins and its pause.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui_render/font.h"
#include "engine/ui_render/ui_draw_list.h"
#include "engine/ui_render/ui_layout.h"
#include "engine/ui_render/ui_pointer_input.h"

namespace engine {

class UiPainter {
public:
    static constexpr std::string_view kCircleSprite = "circle";
    static constexpr std::string_view kRingSprite = "ring";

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
    void PaintText(const UiLayout::Element& e, Font& font, UiDrawList& out);
    void PaintToggle(const UiLayout::Element& e, UiDrawList& out);
    void PaintScrollbar(const UiLayout::Element& e, UiDrawList& out);

    std::vector<GlyphQuad> glyphs_;  // reused for every text
};

}  // namespace engine
