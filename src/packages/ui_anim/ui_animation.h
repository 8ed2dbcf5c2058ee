#pragma once
// Menu panels that come and go with a little movement: an element slides in from an edge of its
// parent, grows from a smaller size, fades in, or all of these at once, and leaves the same way
// back. The main menu's panels, its settings panel and its quit dialog are animated with it.
//
//   {"type": "UIAnimation", "fields": {"slideFrom": 1, "fade": true, "inDuration": 0.35,
//                                      "inEase": 17, "outDuration": 0.2, "outEase": 16}}
//
//   panel->PlayIn(/*withChildren=*/true);    // shows the object and animates it into place
//   panel->PlayOut(true);                    // animates it away, then hides the object
//   if (!panel->IsShown()) ...
//
// The element's look in the scene data (its anchored position, scale and group alpha, taken the
// first time it animates) is where an in-animation ends; the same look moved off by the slide,
// scaled by fromScale and faded to 0 is where it starts and where an out-animation ends:
//   slideFrom   0 none, 1 left, 2 right, 3 top, 4 bottom: the edge it comes from. It starts
//               slideDistance units away, or (0, the default) just outside its parent's rect.
//   fromScale   the scale it grows from, as a fraction of its own (1: no scaling)
//   fade        whether it fades from transparent (through a CanvasGroup, added when missing)
// Each direction has its own delay, duration and easing (engine/ui/easing.h, as numbers).
//
// Only what an element animates is ever written, so an element in a layout group that only grows
// or fades keeps the place the group gives it.
//
// Showing and hiding. PlayIn activates the object first; PlayOut deactivates it once everything
// it started has finished, and puts the element (and its children) back in their resting look,
// so that a hidden panel is simply an inactive object. An element is shown from PlayIn until
// PlayOut; one that is inactive, or on its way out, is not. PlayOut on a hidden element does
// nothing, and a PlayIn while it leaves turns it round from where it is.
//
// Children. With children, every UIAnimation below the element (active ones) plays its own
// animation too, with its own settings: a panel slides in while its buttons pop up one after
// another. The element's deactivation then waits for the slowest of them.
//
// Interaction. While an element is hidden or on its way out its CanvasGroup takes no taps
// (interactable and blocksRaycasts off), so nothing in a leaving panel is pressed twice and a
// panel coming in over it gets the taps; an in-animation gives them back at its start.
//
// A title that arrives by itself when its scene opens sets playOnEnable.
//
// Tweens run on unscaled time (engine/ui/tweener.h), so menus animate over a paused game.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/easing.h"
#include "engine/ui/tweener.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace ui_anim {

enum class SlideEdge : std::int32_t { None, Left, Right, Top, Bottom };

class UIAnimation : public engine::Component {
public:
    // ----- Editor fields -----------------------------------------------------------------------
    SlideEdge slideFrom = SlideEdge::None;
    float slideDistance = 0.0f;  // 0: just outside the parent's rect
    float fromScale = 1.0f;
    bool fade = true;
    float inDelay = 0.0f;
    float inDuration = 0.3f;
    engine::Ease inEase = engine::Ease::OutCubic;
    float outDelay = 0.0f;
    float outDuration = 0.2f;
    engine::Ease outEase = engine::Ease::InCubic;
    bool playOnEnable = false;  // plays in, with its children, whenever its object comes into view

    // ----- Methods callable by name ------------------------------------------------------------
    void PlayIn(bool withChildren);
    void PlayOut(bool withChildren);

    // Active and not on its way out.
    bool IsShown() const;
    // An in- or out-animation of its own is playing.
    bool IsAnimating() const;

    void OnEnable() override;

private:
    // The element's look: where, how big, how opaque.
    struct Pose {
        engine::Vector2 position{0.0f};
        engine::Vector3 scale{1.0f};
        float alpha = 1.0f;
    };

    // Takes the resting look from the scene data the first time the element animates.
    void Prepare();
    Pose Current() const;
    Pose Hidden() const;
    // Writes the parts of `pose` that this element animates.
    void Apply(const Pose& pose);
    bool Slides() const;
    bool Scales() const;
    // Tweens from `from` to `to`; returns how long it takes in all (delay included).
    float Animate(const Pose& from, const Pose& to, float delay, float duration, engine::Ease ease);
    void CancelOwn();
    // In and out without the object's activation, for an element and each of its children.
    float AnimateIn();
    float AnimateOut();
    void SetTakesTaps(bool takes);
    // Every active UIAnimation below this element.
    template <class F>
    void ForEachChild(F&& f);
    // The end of an out-animation: the object hides and everything comes back to rest.
    void FinishOut();

    bool prepared_ = false;
    bool leaving_ = false;
    Pose rest_;
    engine::Ref<engine::RectTransform> rect_;
    engine::Ref<engine::CanvasGroup> group_;
    engine::TweenId slide_, scale_, alpha_, finish_;
};

}  // namespace ui_anim
