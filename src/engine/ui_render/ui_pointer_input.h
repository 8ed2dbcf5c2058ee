#pragma once
// Turns the player's pointer into presses of the screen elements: a tap on a button clicks it, a
// tap on a toggle flips it, a finger moved on a scroll view drags its content. It also keeps
// which button is hovered and which is held down, for the drawing.
//
//   UiPointerInput pointer;
//   // each frame in the Interface phase (Interface::HandleEvents does this), right after the
//   // input is polled and before the per-frame calls, so that what a click changes is seen by
//   // this frame's Update:
//   pointer.Update(input, interface.Layout());
//   renderer.SetPointerInput(&pointer);
//
// The pointer is the first finger on the screen while there is one, else mouse button 0 (the
// other fingers are the game's: pinch, two-finger drag). Fingers claimed by a screen control
// (Input::ClaimTouch) are skipped: a player holding the gas pedal can still tap pause. Mouse input
// is ignored while a finger is down, so a platform that also reports touches as mouse events does
// not press twice.
//
// Presses. What the press lands on is decided by HitTester when it goes down. A release over the
// same button clicks it (Button::Click) or flips the toggle (Toggle::Press); a release anywhere
// else does nothing, so a player who changes their mind slides off the button. A press that
// moves further than dragThreshold pixels from where it went down, over a scroll view or inside
// one, becomes a drag of that view instead: BeginDrag, then DragBy for every move with the
// movement converted from pixels into the units of the content's anchored position, EndDrag when
// the pointer lifts. The threshold keeps a slightly shaky tap on a list item a tap; once a drag
// has begun, the press no longer clicks anything. A pointer the system takes away (a canceled
// touch, a mouse button that came up unseen) ends a drag and clicks nothing, and so does a view
// that stops being laid out or comes under a CanvasGroup that is not interactable mid-drag.
// Presses honour the groups as HitTester does: a tap on a button under a group that is not
// interactable clicks nothing, and one on graphics whose group lets taps through lands behind.
//
// Hover follows the mouse once it has moved, over the button or toggle that a press would reach;
// a finger hovers nothing.

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui_render/hit_tester.h"
#include "engine/ui_render/ui_layout.h"

namespace engine {

class Input;
class World;
class Component;

enum class UiPointerState {
    Normal,
    Hovered,  // the mouse is over it and nothing is held
    Pressed,  // a press that began on it is held, and the pointer is over it
};

class UiPointerInput {
public:
    // How far, in pixels, a press moves before it drags a scroll view.
    float dragThreshold = 10.0f;

    // Handles this frame's pointer on the frame's layout.
    void Update(const Input& input, const UiLayout& layout);
    // True when this frame's pointer can change nothing: no press under way, no finger, no
    // mouse button going down, held or up, and the mouse where it was. The caller may then skip
    // both the layout and Update.
    bool Idle(const Input& input) const;
    // Forgets any press, drag and hover, ending a drag under way (the app went to the
    // background, a scene is being replaced).
    void Reset();

    // For drawing buttons and toggles.
    UiPointerState StateOf(const Component& selectable) const;
    // The scroll view being dragged, or null.
    ScrollRect* Dragging() const;

private:
    void Press(const UiLayout& layout, Vector2 point);
    void Move(const UiLayout& layout, Vector2 point);
    void Release(const UiLayout& layout, Vector2 point);
    void Cancel();
    void UpdateHover(const UiLayout& layout, const Input& input);

    bool pressing_ = false;
    bool byTouch_ = false;
    int fingerId_ = -1;
    Vector2 pressPoint_{0.0f};
    Vector2 lastPoint_{0.0f};
    Ref<Component> pressed_;    // the button or toggle the press began on; empty once dragging
    bool pressedOver_ = false;  // the pointer is over pressed_ now
    Ref<ScrollRect> dragCandidate_;
    Ref<ScrollRect> drag_;
    Vector2 dragUnits_{1.0f};  // pixels per unit of the dragged content's anchored position

    Ref<Component> hovered_;
    bool mouseSeen_ = false;
    Vector2 lastMouse_{0.0f};
};

}  // namespace engine
