#pragma once
// What a pointer at a screen point would press: the topmost screen element that takes pointers
// there, and the button, toggle or scroll view that answers for it.
//
//   UiHit hit = HitTester::Test(layout, input.MousePosition());
//   if (auto* button = hit.Button()) ...
//
// Elements that take pointers are the graphics: an Image with raycastTarget, and a Text, unless
// a CanvasGroup at or above them does not block raycasts. The topmost of them whose rect (within
// its clip) contains the point is hit, even when nothing there reacts: a full-screen dimmer over
// the game's buttons keeps taps off them. From the hit element the search goes up the hierarchy to
// the nearest active, enabled Button, Toggle or ScrollRect, so a label or an icon inside a button
// presses the button. A button or toggle that is not interactable answers for the tap and does
// nothing with it: a greyed-out button swallows taps rather than passing them to whatever lies
// behind it. The same goes for a button, toggle or scroll view under a CanvasGroup that is not
// interactable, and such a scroll view is not dragged either.
//
// A press can also start a drag of the nearest scroll view above the hit element, when there is
// one: a list of buttons is dragged by pressing on any of them and moving.
//
// While an overlay canvas holds something (UiLayout::OverlayHolds), only the overlay's elements
// are hit; a point on none of them hits the topmost overlay canvas itself, which answers with
// nothing: what lies under an ad or a modal dialog cannot be pressed.

#include "engine/core/math.h"
#include "engine/ui_render/ui_layout.h"

namespace engine {

class Component;

struct UiHit {
    // The topmost graphic under the point; null when the point hits nothing.
    const UiLayout::Element* element = nullptr;
    // The usable Button, Toggle or ScrollRect that answers for it; null when none does or when
    // the nearest one is not interactable.
    Component* target = nullptr;
    // The nearest enabled scroll view at or above the hit element, which a drag would move; null
    // when that one is under a group that is not interactable.
    ScrollRect* scroll = nullptr;

    engine::Button* Button() const;
    engine::Toggle* Toggle() const;
};

class HitTester {
public:
    // `point` in pixels from the bottom-left, as Input reports it.
    static UiHit Test(const UiLayout& layout, Vector2 point);
};

}  // namespace engine
