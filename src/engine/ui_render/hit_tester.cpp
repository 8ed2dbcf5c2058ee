/*
 * Finds what a pointer presses in two passes over the layout's elements: backwards through the
 * list to the first one that takes pointers at the point, then up the parent indices to settle the
 * target and the scroll view. The hit points into the layout's own list, so it holds only while
 * that list is unchanged.
 */
#include "engine/ui_render/hit_tester.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"

namespace engine {
namespace {

bool TakesPointers(const UiLayout::Element& e) {
    return e.blocksRaycasts && ((e.image && e.image->raycastTarget) || e.text);
}

}  // namespace

Button* UiHit::Button() const {
    return dynamic_cast<engine::Button*>(target);
}

Toggle* UiHit::Toggle() const {
    return dynamic_cast<engine::Toggle*>(target);
}

UiHit HitTester::Test(const UiLayout& layout, Vector2 point) {
    UiHit hit;
    const auto& elements = layout.Elements();
    // An overlay that holds something takes every pointer: only its own elements are looked at,
    // and a point on none of them lands on the overlay itself.
    const std::size_t lowest = layout.OverlayHolds() ? layout.OverlayFirst() : 0;
    // The test precedes the decrement: with 3 elements and lowest 1, the body sees 2, then 1.
    for (std::size_t i = elements.size(); i-- > lowest;) {
        const UiLayout::Element& e = elements[i];
        if (!TakesPointers(e) || !e.screen.Contains(point) || !e.clip.Contains(point)) continue;
        hit.element = &e;
        break;
    }
    if (!hit.element) {
        hit.element = layout.TopOverlay();
        return hit;
    }

    // Once something has answered, even unusably, the target is settled, but the climb goes on for
    // the scroll view.
    bool answered = false;
    for (int at = static_cast<int>(hit.element - elements.data()); at >= 0;
         at = elements[at].parent) {
        const UiLayout::Element& e = elements[at];
        if (!answered) {
            if (e.button) {
                answered = true;
                if (e.button->interactable && e.interactable) hit.target = e.button;
            } else if (e.toggle) {
                answered = true;
                if (e.toggle->interactable && e.interactable) hit.target = e.toggle;
            } else if (e.scroll) {
                answered = true;
                if (e.interactable) hit.target = e.scroll;
            }
        }
        if (e.scroll) {
            if (e.interactable) hit.scroll = e.scroll;
            break;
        }
    }
    return hit;
}

}  // namespace engine
