/*
 * Moves an element between its resting look and a hidden look worked out from it, by starting
 * tweens on the world's Tweener. PlayIn and PlayOut deal with activation and children, and leave
 * the motion to AnimateIn and AnimateOut, which read the starting pose, cancel the running tweens
 * and start new ones, in that order. The flag leaving_ ties them together: it decides where an
 * in-animation starts, whether the element counts as shown, and which children FinishOut resets.
 * The resting look is taken once, so repeated or interrupted animations still end at the same
 * place.
 */
#include "packages/ui_anim/ui_animation.h"

#include <algorithm>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace ui_anim {

// The body runs once. Taking rest_ again later could catch the element halfway through a tween,
// and it would then settle at that halfway look.
void UIAnimation::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    rect_ = GetComponent<engine::RectTransform>();
    engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
    if (!group) group = &GetObject().AddComponent<engine::CanvasGroup>();
    group_ = group;
    // Has to follow the lookups above: Current reads through rect_ and group_, and without them it
    // reports position 0 and alpha 1.
    rest_ = Current();
}

UIAnimation::Pose UIAnimation::Current() const {
    Pose pose;
    if (const engine::RectTransform* rect = rect_.Get()) pose.position = rect->AnchoredPosition();
    pose.scale = GetTransform().LocalScale();
    if (const engine::CanvasGroup* group = group_.Get())
        pose.alpha = engine::CanvasGroup::Clamped(group->alpha);
    return pose;
}

// Worked out afresh on each call, so a parent that was resized since the last animation gives a
// new slide distance.
UIAnimation::Pose UIAnimation::Hidden() const {
    Pose pose = rest_;
    pose.scale = rest_.scale * fromScale;
    if (fade) pose.alpha = 0.0f;
    const engine::RectTransform* rect = rect_.Get();
    if (slideFrom == SlideEdge::None || !rect) return pose;
    // Just outside the parent: the parent's size and its own cover any resting place inside it.
    float distance = slideDistance;
    // With a parent 800 wide and an element 200 wide, room.x is 1000: an element resting at x 50
    // and coming from the left starts at -950.
    if (distance <= 0.0f) {
        const engine::RectTransform* parent = rect->ParentRect();
        const engine::Vector2 room =
            (parent ? parent->Size() : engine::Vector2(0.0f)) + rect->Size();
        distance =
            (slideFrom == SlideEdge::Left || slideFrom == SlideEdge::Right) ? room.x : room.y;
    }
    switch (slideFrom) {
        case SlideEdge::Left:
            pose.position.x -= distance;
            break;
        case SlideEdge::Right:
            pose.position.x += distance;
            break;
        // Anchored y grows upwards, so the top edge adds the distance and the bottom edge
        // subtracts it.
        case SlideEdge::Top:
            pose.position.y += distance;
            break;
        case SlideEdge::Bottom:
            pose.position.y -= distance;
            break;
        case SlideEdge::None:
            break;
    }
    return pose;
}

bool UIAnimation::Slides() const {
    return slideFrom != SlideEdge::None;
}

bool UIAnimation::Scales() const {
    return fromScale != 1.0f;
}

void UIAnimation::Apply(const Pose& pose) {
    engine::RectTransform* rect = rect_.Get();
    if (rect && Slides()) rect->SetAnchoredPosition(pose.position);
    if (Scales()) GetTransform().SetLocalScale(pose.scale);
    engine::CanvasGroup* group = group_.Get();
    if (group && fade) group->SetAlpha(pose.alpha);
}

// The tweens share one set of settings, so slide, scale and fade start and end together. The
// result counts a negative delay or duration as 0: a delay of 0.1 and a duration of 0.3 give 0.4.
// It is the same when nothing is animated, so PlayOut still waits that long.
float UIAnimation::Animate(const Pose& from, const Pose& to, float delay, float duration,
                           engine::Ease ease) {
    engine::Tweener& tweens = engine::Tweener::Of(GetWorld());
    const engine::TweenSettings settings{.duration = duration, .delay = delay, .ease = ease};
    // Only what the element animates is written: a button in a layout group keeps the place the
    // group gives it while it grows or fades.
    if (Slides()) {
        slide_ = tweens.Start(*this, from.position, to.position, settings,
                              [](UIAnimation& a, engine::Vector2 p) {
                                  if (engine::RectTransform* rect = a.rect_.Get())
                                      rect->SetAnchoredPosition(p);
                              });
    }
    if (Scales()) {
        scale_ = tweens.Start(
            *this, from.scale, to.scale, settings,
            [](UIAnimation& a, engine::Vector3 s) { a.GetTransform().SetLocalScale(s); });
    }
    if (fade) {
        alpha_ =
            tweens.Start(*this, from.alpha, to.alpha, settings, [](UIAnimation& a, float value) {
                if (engine::CanvasGroup* group = a.group_.Get()) group->SetAlpha(value);
            });
    }
    return std::max(delay, 0.0f) + std::max(duration, 0.0f);
}

// Takes finish_ along with the visible tweens, which is what keeps an earlier PlayOut from hiding
// an element that has been turned round.
void UIAnimation::CancelOwn() {
    engine::Tweener::Of(GetWorld()).CancelAll(*this);
}

void UIAnimation::SetTakesTaps(bool takes) {
    if (engine::CanvasGroup* group = group_.Get()) {
        group->SetInteractable(takes);
        group->SetBlocksRaycasts(takes);
    }
}

float UIAnimation::AnimateIn() {
    Prepare();
    // Turned round on its way out it goes back from where it is; otherwise from its hidden look.
    const Pose from = leaving_ ? Current() : Hidden();
    // Sits between reading the pose and Animate: any later and it would cancel the tweens just
    // started.
    CancelOwn();
    leaving_ = false;
    SetTakesTaps(true);
    return Animate(from, rest_, inDelay, inDuration, inEase);
}

float UIAnimation::AnimateOut() {
    Prepare();
    // Starts from the present look, not from rest_, so an element sent away while still coming in
    // does not jump.
    const Pose from = Current();
    CancelOwn();
    leaving_ = true;
    SetTakesTaps(false);
    return Animate(from, Hidden(), outDelay, outDuration, outEase);
}

// The search also returns this element, which is skipped because the callers treat it separately.
// The list is gathered before f runs on any of it.
template <class F>
void UIAnimation::ForEachChild(F&& f) {
    std::vector<UIAnimation*> below;
    GetObject().GetComponentsInChildren(below);
    for (UIAnimation* child : below) {
        if (child != this) f(*child);
    }
}

// Activation goes first because the child search covers active elements, and those below an
// inactive object would be passed over.
void UIAnimation::PlayIn(bool withChildren) {
    GetObject().SetActive(true);
    AnimateIn();
    if (withChildren) ForEachChild([](UIAnimation& child) { child.AnimateIn(); });
}

void UIAnimation::PlayOut(bool withChildren) {
    if (!GetObject().ActiveSelf()) return;
    float longest = AnimateOut();
    // An element that takes 0.2 s with a child that takes 0.1 s of delay and 0.3 s of movement
    // gives a longest of 0.4, and the object stays active until then.
    if (withChildren) {
        ForEachChild(
            [&longest](UIAnimation& child) { longest = std::max(longest, child.AnimateOut()); });
    }
    // One more tween of its own marks the end: cancelled with the others by a PlayIn.
    finish_ = engine::Tweener::Of(GetWorld())
                  .Start(*this, 0.0f, 1.0f,
                         {.duration = longest,
                          .ease = engine::Ease::Linear,
                          .onComplete = [this] { FinishOut(); }},
                         [](UIAnimation&, float) {});
}

// Runs when the finish_ tween completes. Children get their taps back here because a later PlayIn
// without children never reaches their AnimateIn; the element's own stay off until its AnimateIn.
void UIAnimation::FinishOut() {
    // Children turned round meanwhile by a PlayIn of their own are left to it.
    ForEachChild([](UIAnimation& child) {
        if (!child.leaving_) return;
        // Before Apply, so that a tween still on its last step cannot write over the resting look.
        child.CancelOwn();
        child.leaving_ = false;
        child.Apply(child.rest_);
        child.SetTakesTaps(true);
    });
    leaving_ = false;
    Apply(rest_);
    // Last, since the child search above needs the object active.
    GetObject().SetActive(false);
}

void UIAnimation::OnEnable() {
    if (playOnEnable) PlayIn(true);
}

bool UIAnimation::IsShown() const {
    return GetObject().ActiveSelf() && !leaving_;
}

// Because finish_ counts too, this stays true after the element's own movement ends while PlayOut
// waits for a slower child.
bool UIAnimation::IsAnimating() const {
    const engine::Tweener& tweens = engine::Tweener::Of(GetWorld());
    return tweens.IsPlaying(slide_) || tweens.IsPlaying(scale_) || tweens.IsPlaying(alpha_) ||
           tweens.IsPlaying(finish_);
}

// These strings are the keys used in scene data and in calls by name, so renaming a member must
// leave them as they are.
HS_REGISTER_TYPE(UIAnimation) {
    type.Field("slideFrom", &UIAnimation::slideFrom)
        .Field("slideDistance", &UIAnimation::slideDistance)
        .Field("fromScale", &UIAnimation::fromScale)
        .Field("fade", &UIAnimation::fade)
        .Field("inDelay", &UIAnimation::inDelay)
        .Field("inDuration", &UIAnimation::inDuration)
        .Field("inEase", &UIAnimation::inEase)
        .Field("outDelay", &UIAnimation::outDelay)
        .Field("outDuration", &UIAnimation::outDuration)
        .Field("outEase", &UIAnimation::outEase)
        .Field("playOnEnable", &UIAnimation::playOnEnable)
        .Method("PlayIn", &UIAnimation::PlayIn)
        .Method("PlayOut", &UIAnimation::PlayOut);
}

}  // namespace ui_anim
