#pragma once
// The give of a button under the finger: while a press is held on the Button or Toggle of its
// object, the element shrinks a little, and it springs back when the press ends, so a player
// feels the tap land before the click does anything.
//
//   {"type": "PressScale", "fields": {"pressedScale": 0.92, "downDuration": 0.06,
//                                     "upDuration": 0.18}}
//
// It follows the pointer's state of its object's selectable (engine::UiPointerInput, read from
// the world's Interface each frame): Pressed shrinks it, anything else brings it back. The scale
// is relative to the one the element has when the press begins, so an element that another
// animation grows or shrinks (ui_anim::UIAnimation) keeps its size. Leaving the screen mid-press
// (a click that hides its panel) puts that scale back at once, so the element comes back whole.
//
// Its tweens run on unscaled time (engine/ui/tweener.h): buttons give in a paused game's dialogs.
// A press that lands and lifts within one frame (the automation's clicks) never shows as held.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/tweener.h"

namespace ui_anim {

class PressScale : public engine::Component {
public:
    // ----- Editor fields -----------------------------------------------------------------------
    float pressedScale = 0.92f;  // a share of the element's scale while held
    float downDuration = 0.06f;  // seconds of unscaled time to shrink
    float upDuration = 0.18f;    // seconds of unscaled time to come back (with a little overshoot)

    // Shrinks the element (true) or brings it back (false); what Update does when the pointer's
    // state changes, callable by code that presses the element itself.
    void Hold(bool held);
    bool Held() const { return held_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Component> selectable_;  // the object's Button, else its Toggle
    engine::Vector3 rest_{1.0f};
    bool held_ = false;
    engine::TweenId tween_;
};

}  // namespace ui_anim
