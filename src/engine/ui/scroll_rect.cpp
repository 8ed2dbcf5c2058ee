#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Below this speed (units per second) a slide is over; the decay alone would never reach 0.
constexpr float kStopSpeed = 1.0f;

}  // namespace

Vector2 ScrollRect::AllowedAxes() const {
    return {horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f};
}

bool ScrollRect::BeginDrag() {
    if (dragging_ || !IsActiveAndEnabled()) return false;
    dragging_ = true;
    StopMovement();
    frameDelta_ = Vector2(0.0f);
    dragFrame_ = -1;
    onBeginDrag.Invoke();
    return true;
}

bool ScrollRect::DragBy(Vector2 delta) {
    if (!dragging_) return false;
    const Time& time = GetObject().GetWorld().GetTime();
    const Vector2 moved = delta * AllowedAxes();
    // Several moves may arrive in one frame; the speed is that of the whole frame.
    if (time.FrameCount() != dragFrame_) {
        frameDelta_ = Vector2(0.0f);
        dragFrame_ = time.FrameCount();
    }
    frameDelta_ += moved;
    const float dt = time.UnscaledDeltaTime();
    velocity_ = dt > 0.0f ? frameDelta_ / dt : Vector2(0.0f);
    if (RectTransform* rect = content.Get()) {
        rect->SetAnchoredPosition(rect->AnchoredPosition() + moved);
    }
    return true;
}

bool ScrollRect::EndDrag() {
    if (!dragging_) return false;
    dragging_ = false;
    const std::int64_t frame = GetObject().GetWorld().GetTime().FrameCount();
    // The lift may be reported in the frame after the last move; a longer pause means the finger
    // stood still, and a still finger flings nothing.
    if (!inertia || dragFrame_ < 0 || frame - dragFrame_ > 1) StopMovement();
    endFrame_ = frame;
    onEndDrag.Invoke();
    return true;
}

void ScrollRect::Update() {
    if (dragging_ || velocity_ == Vector2(0.0f)) return;
    const Time& time = GetObject().GetWorld().GetTime();
    // In the frame the finger lifted, the finger itself moved the content.
    if (time.FrameCount() == endFrame_) return;
    RectTransform* rect = content.Get();
    if (!inertia || !rect) {
        StopMovement();
        return;
    }
    const float dt = time.UnscaledDeltaTime();
    if (dt <= 0.0f) return;
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    velocity_ *= AllowedAxes();
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(velocity_[axis]) < kStopSpeed) velocity_[axis] = 0.0f;
    }
    rect->SetAnchoredPosition(rect->AnchoredPosition() + velocity_ * dt);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    StopMovement();
}

HS_REGISTER_TYPE(ScrollRect) {
    type.Field("content", &ScrollRect::content);
    type.Field("horizontal", &ScrollRect::horizontal);
    type.Field("vertical", &ScrollRect::vertical);
    type.Field("inertia", &ScrollRect::inertia);
    type.Field("decelerationRate", &ScrollRect::decelerationRate);
    type.Field("onBeginDrag", &ScrollRect::onBeginDrag);
    type.Field("onEndDrag", &ScrollRect::onEndDrag);
    type.Method("BeginDrag", &ScrollRect::BeginDrag);
    type.Method("EndDrag", &ScrollRect::EndDrag);
    type.Method("StopMovement", &ScrollRect::StopMovement);
}

}  // namespace engine
