#include "engine/ui_render/ui_pointer_input.h"

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"

namespace engine {
namespace {

bool IsSelectable(const Component* c) {
    return dynamic_cast<const Button*>(c) || dynamic_cast<const Toggle*>(c);
}

// Pixels per unit of the content's anchored position: the scale of the content's parent. A view
// whose content is not laid out (inactive, missing) drags in the view's own units.
Vector2 DragUnits(const UiLayout& layout, const ScrollRect& view) {
    Vector2 units(1.0f);
    const RectTransform* content = view.content.Get();
    const UiLayout::Element* e = content ? layout.Find(content->GetObject()) : nullptr;
    if (e) {
        units = e->parentScale;
    } else if (const UiLayout::Element* own = layout.Find(view.GetObject())) {
        units = own->scale;
    }
    // A collapsed panel (scale 0) would turn every move into an infinity.
    if (units.x == 0.0f) units.x = 1.0f;
    if (units.y == 0.0f) units.y = 1.0f;
    return units;
}

}  // namespace

bool UiPointerInput::Idle(const Input& input) const {
    return !pressing_ && input.TouchCount() == 0 && !input.GetMouseButton(0) &&
           !input.GetMouseButtonUp(0) && !input.GetMouseButtonDown(0) &&
           input.MousePosition() == lastMouse_;
}

void UiPointerInput::Update(const Input& input, const UiLayout& layout) {
    // Hover first: the press handling below runs game code (clicks), and nothing laid out may be
    // looked at after that but what the press itself needs.
    UpdateHover(layout, input);

    const int touches = input.TouchCount();
    if (pressing_ && byTouch_) {
        bool found = false;
        for (int i = 0; i < touches; ++i) {
            const Touch touch = input.GetTouch(i);
            if (touch.fingerId != fingerId_) continue;
            found = true;
            if (touch.phase == TouchPhase::Ended) {
                Release(layout, touch.position);
            } else if (touch.phase == TouchPhase::Canceled) {
                Cancel();
            } else {
                Move(layout, touch.position);
            }
            break;
        }
        if (!found) Cancel();
        return;
    }
    if (touches > 0) {
        if (pressing_) Cancel();  // a mouse press gives way to a finger
        for (int i = 0; i < touches; ++i) {
            const Touch touch = input.GetTouch(i);
            // A finger that a screen control took (a pedal, a stick) presses nothing here.
            if (touch.phase != TouchPhase::Began || touch.claimed) continue;
            byTouch_ = true;
            fingerId_ = touch.fingerId;
            Press(layout, touch.position);
            break;
        }
        return;
    }

    const Vector2 mouse = input.MousePosition();
    if (pressing_) {
        if (input.GetMouseButtonUp(0)) {
            Release(layout, mouse);
        } else if (!input.GetMouseButton(0)) {
            Cancel();
        } else {
            Move(layout, mouse);
        }
    }
    // After a release, so that a button let go and pressed again between two frames presses
    // again.
    if (!pressing_ && input.GetMouseButtonDown(0)) {
        byTouch_ = false;
        Press(layout, mouse);
    }
}

void UiPointerInput::UpdateHover(const UiLayout& layout, const Input& input) {
    const Vector2 mouse = input.MousePosition();
    if (input.TouchCount() > 0) {
        // A finger has no hover, and the mouse stays out of it until it moves again.
        mouseSeen_ = false;
        lastMouse_ = mouse;
        hovered_.Reset();
        return;
    }
    // The pointer reads (0, 0) until the mouse first reports; that is no reason to light up the
    // button in the corner of a phone's screen.
    if (mouse != lastMouse_ || input.GetMouseButton(0)) mouseSeen_ = true;
    lastMouse_ = mouse;
    if (!mouseSeen_) return;
    Component* over = HitTester::Test(layout, mouse).target;
    hovered_ = IsSelectable(over) ? over : nullptr;
}

void UiPointerInput::Press(const UiLayout& layout, Vector2 point) {
    const UiHit hit = HitTester::Test(layout, point);
    pressing_ = true;
    pressPoint_ = point;
    lastPoint_ = point;
    pressed_ = IsSelectable(hit.target) ? hit.target : nullptr;
    pressedOver_ = pressed_.Id().Valid();
    dragCandidate_ = hit.scroll;
    drag_.Reset();
}

void UiPointerInput::Move(const UiLayout& layout, Vector2 point) {
    if (ScrollRect* view = drag_.Get()) {
        // A view whose group stopped being interactable (a dialog on its way out) lets go.
        const UiLayout::Element* e = layout.Find(view->GetObject());
        if (!e || !e->interactable) {
            Cancel();
            return;
        }
        if (point != lastPoint_) view->DragBy((point - lastPoint_) / dragUnits_);
        lastPoint_ = point;
        return;
    }
    lastPoint_ = point;
    ScrollRect* candidate = dragCandidate_.Get();
    if (candidate && glm::length(point - pressPoint_) > dragThreshold) {
        // One try: a view that refuses the drag (it is being dragged already) leaves a tap.
        dragCandidate_.Reset();
        dragUnits_ = DragUnits(layout, *candidate);
        if (candidate->BeginDrag()) {
            drag_ = candidate;
            pressed_.Reset();
            pressedOver_ = false;
            // The movement that crossed the threshold counts, so the content stays under the
            // finger.
            candidate->DragBy((point - pressPoint_) / dragUnits_);
        }
        return;
    }
    if (Component* pressed = pressed_.Get()) {
        pressedOver_ = HitTester::Test(layout, point).target == pressed;
    }
}

void UiPointerInput::Release(const UiLayout& layout, Vector2 point) {
    if (ScrollRect* view = drag_.Get()) {
        if (point != lastPoint_) view->DragBy((point - lastPoint_) / dragUnits_);
        Cancel();  // ends the drag
        return;
    }
    Component* pressed = pressed_.Get();
    const bool over = pressed && HitTester::Test(layout, point).target == pressed;
    Cancel();
    if (!over) return;
    if (auto* button = dynamic_cast<Button*>(pressed)) {
        button->Click();
    } else if (auto* toggle = dynamic_cast<Toggle*>(pressed)) {
        toggle->Press();
    }
}

void UiPointerInput::Cancel() {
    ScrollRect* view = drag_.Get();
    pressing_ = false;
    fingerId_ = -1;
    pressed_.Reset();
    pressedOver_ = false;
    dragCandidate_.Reset();
    drag_.Reset();
    // Last, with this object's state already clear: onEndDrag may run anything.
    if (view) view->EndDrag();
}

void UiPointerInput::Reset() {
    Cancel();
    hovered_.Reset();
    mouseSeen_ = false;
}

ScrollRect* UiPointerInput::Dragging() const {
    return drag_.Get();
}

UiPointerState UiPointerInput::StateOf(const Component& selectable) const {
    if (pressing_) {
        return pressedOver_ && pressed_.Id() == selectable.Id() ? UiPointerState::Pressed
                                                                : UiPointerState::Normal;
    }
    return hovered_.Id() == selectable.Id() && hovered_.Id().Valid() ? UiPointerState::Hovered
                                                                     : UiPointerState::Normal;
}

}  // namespace engine
