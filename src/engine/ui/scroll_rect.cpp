#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/ui/layout_group.h"

namespace engine {
namespace {

// Below this speed (units per second) a slide is over; the decay alone would never reach 0.
constexpr float kStopSpeed = 1.0f;
// How stiff the rubber band of an elastic view is: a finger a view's length past the limit
// takes the content about a third of a view past it.
constexpr float kRubber = 0.55f;

// How far past a limit the content shows when the finger has taken it `over` past, in a view
// `size` long: ever closer to a whole view's length, never reaching it.
float Rubber(float over, float size) {
    if (size <= 0.0f) return 0.0f;
    const float shown = (1.0f - 1.0f / (std::abs(over) * kRubber / size + 1.0f)) * size;
    return std::copysign(shown, over);
}

// Rubber's inverse: how far past the limit a finger must be to show the content `shown` past it.
float Unrubber(float shown, float size) {
    if (size <= 0.0f) return 0.0f;
    const float f = std::min(std::abs(shown) / size, 0.99f);
    return std::copysign((1.0f / (1.0f - f) - 1.0f) * size / kRubber, shown);
}

// The spring back: a cubic that starts at `offset` from the limit, moving at `speed`, and comes to
// rest on the limit at s = 1 (s = time / duration).
float SpringOffset(float offset, float speed, float duration, float s) {
    const float s2 = s * s;
    const float s3 = s2 * s;
    return offset * (2.0f * s3 - 3.0f * s2 + 1.0f) + speed * duration * (s3 - 2.0f * s2 + s);
}

float SpringSpeed(float offset, float speed, float duration, float s) {
    const float s2 = s * s;
    return offset * (6.0f * s2 - 6.0f * s) / duration + speed * (3.0f * s2 - 4.0f * s + 1.0f);
}

}  // namespace

Vector2 ScrollRect::AllowedAxes() const {
    return {horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f};
}

bool ScrollRect::Limited() const {
    return movementType == MovementType::Elastic || movementType == MovementType::Clamped;
}

bool ScrollRect::Limits(const RectTransform& rect, Range& range) const {
    const RectTransform* viewport = rect.ParentRect();
    if (!viewport) return false;
    const RectTransform::Bounds view = viewport->OwnBounds();
    const RectTransform::Bounds bounds = rect.BoundsInParent();
    const Vector2 at = rect.anchoredPosition;
    range.viewSize = view.Size();
    for (int axis = 0; axis < 2; ++axis) {
        // The positions that put the content's far edge on the view's far edge, and its near edge
        // on the view's near edge.
        range.lo[axis] = at[axis] + view.max[axis] - bounds.max[axis];
        range.hi[axis] = at[axis] + view.min[axis] - bounds.min[axis];
        if (range.lo[axis] > range.hi[axis]) {
            // Smaller than the view: its pivot says where it sits in the spare room.
            const float spare = range.viewSize[axis] - (bounds.max[axis] - bounds.min[axis]);
            range.lo[axis] = range.hi[axis] =
                at[axis] + view.min[axis] + spare * rect.pivot[axis] - bounds.min[axis];
        }
    }
    return true;
}

Vector2 ScrollRect::Restrict(const RectTransform& rect, Vector2 wanted) const {
    Range range;
    if (!Limited() || !Limits(rect, range)) return wanted;
    for (int axis = 0; axis < 2; ++axis) {
        const float limit = std::clamp(wanted[axis], range.lo[axis], range.hi[axis]);
        wanted[axis] = movementType == MovementType::Clamped
                           ? limit
                           : limit + Rubber(wanted[axis] - limit, range.viewSize[axis]);
    }
    return wanted;
}

bool ScrollRect::BeginDrag() {
    if (dragging_ || !IsActiveAndEnabled()) return false;
    dragging_ = true;
    StopMovement();
    settlePending_ = false;
    frameDelta_ = Vector2(0.0f);
    dragFrame_ = -1;
    if (const RectTransform* rect = content.Get()) {
        wanted_ = rect->anchoredPosition;
        // Caught while stretched past a limit, the finger takes the content from where it shows.
        Range range;
        if (movementType == MovementType::Elastic && Limits(*rect, range)) {
            for (int axis = 0; axis < 2; ++axis) {
                const float limit = std::clamp(wanted_[axis], range.lo[axis], range.hi[axis]);
                wanted_[axis] = limit + Unrubber(wanted_[axis] - limit, range.viewSize[axis]);
            }
        }
    }
    onBeginDrag.Invoke();
    return true;
}

bool ScrollRect::DragBy(Vector2 delta) {
    if (!dragging_) return false;
    const Time& time = GetObject().GetWorld().GetTime();
    const Vector2 allowed = AllowedAxes();
    const Vector2 moved = delta * allowed;
    // Several moves may arrive in one frame; the speed is that of the whole frame.
    if (time.FrameCount() != dragFrame_) {
        frameDelta_ = Vector2(0.0f);
        dragFrame_ = time.FrameCount();
    }
    if (RectTransform* rect = content.Get()) {
        const Vector2 before = rect->AnchoredPosition();
        wanted_ += moved;
        const Vector2 restricted = Restrict(*rect, wanted_);
        // The axes that do not scroll stay wherever the content is.
        const Vector2 shown = glm::mix(before, restricted, allowed);
        rect->SetAnchoredPosition(shown);
        frameDelta_ += shown - before;
    } else {
        frameDelta_ += moved;
    }
    const float dt = time.UnscaledDeltaTime();
    velocity_ = dt > 0.0f ? frameDelta_ / dt : Vector2(0.0f);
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
    settlePending_ = true;
    onEndDrag.Invoke();
    return true;
}

void ScrollRect::StopMovement() {
    velocity_ = Vector2(0.0f);
    springs_[0].active = springs_[1].active = false;
    snap_.active = false;
}

void ScrollRect::Update() {
    if (snappedIndex != knownIndex_) {
        // A value written from outside is where to go; the field keeps saying where the view
        // rests until it gets there (SnapTarget says where it is going).
        const std::int32_t wanted = snappedIndex;
        snappedIndex = knownIndex_;
        if (wanted >= 0) SnapTo(wanted);
    }
    if (dragging_) return;
    const Time& time = GetObject().GetWorld().GetTime();
    // In the frame the finger lifted, the finger itself moved the content.
    if (time.FrameCount() == endFrame_) return;
    RectTransform* rect = content.Get();
    if (!rect) {
        StopMovement();
        return;
    }
    const float dt = time.UnscaledDeltaTime();
    if (dt <= 0.0f) return;
    if (!snap_.active) Slide(*rect, dt);
    // Once the slide has slowed and the content is back within its limits (a spring back turns
    // round slowly at its far end; the child nearest there is not where it will rest).
    if (snapToChildren && settlePending_ && glm::length(velocity_) < snapSpeed &&
        !springs_[0].active && !springs_[1].active) {
        settlePending_ = false;
        const std::int32_t nearest = NearestChild(*rect);
        if (nearest >= 0) {
            StopMovement();
            snap_ = {true, nearest, 0.0f, rect->anchoredPosition};
        }
    }
    // A snap asked for before this Update (a button, the slide just ended) moves this frame.
    if (snap_.active) StepSnap(*rect, dt);
}

void ScrollRect::Slide(RectTransform& rect, float dt) {
    Vector2 position = rect.anchoredPosition;
    Range range;
    const bool limited = Limited() && Limits(rect, range);
    const Vector2 allowed = AllowedAxes();
    for (int axis = 0; axis < 2; ++axis) {
        Spring& spring = springs_[axis];
        if (allowed[axis] == 0.0f) {
            velocity_[axis] = 0.0f;
            spring.active = false;
            continue;
        }
        const float lo = limited ? range.lo[axis] : -std::numeric_limits<float>::infinity();
        const float hi = limited ? range.hi[axis] : std::numeric_limits<float>::infinity();
        if (movementType == MovementType::Elastic && limited &&
            (spring.active || position[axis] < lo || position[axis] > hi)) {
            if (!spring.active) {
                const float limit = std::clamp(position[axis], lo, hi);
                spring = {true, 0.0f, position[axis] - limit, velocity_[axis]};
            }
            // The limit it springs to is the one it left by, wherever that is now.
            const float limit = spring.offset > 0.0f ? hi : lo;
            spring.time += dt;
            // Sums of frame times such as 6 × (1/60) count as the 0.1 s they stand for.
            const bool done = spring.time + kTimeEpsilon >= elasticity;
            const float s = done ? 1.0f : spring.time / elasticity;
            if (done) {
                position[axis] = limit;
                velocity_[axis] = 0.0f;
                spring.active = false;
            } else {
                position[axis] = limit + SpringOffset(spring.offset, spring.speed, elasticity, s);
                velocity_[axis] = SpringSpeed(spring.offset, spring.speed, elasticity, s);
            }
            continue;
        }
        if (!inertia) {
            velocity_[axis] = 0.0f;
        } else if (velocity_[axis] != 0.0f) {
            velocity_[axis] *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
            if (std::abs(velocity_[axis]) < kStopSpeed) velocity_[axis] = 0.0f;
            position[axis] += velocity_[axis] * dt;
        }
        if (movementType == MovementType::Clamped && limited) {
            const float held = std::clamp(position[axis], lo, hi);
            if (held != position[axis]) {
                position[axis] = held;
                velocity_[axis] = 0.0f;
            }
        }
    }
    if (position != rect.anchoredPosition) rect.SetAnchoredPosition(position);
}

RectTransform* ScrollRect::Child(const RectTransform& rect, std::int32_t index) const {
    std::int32_t at = 0;
    for (const Transform* t : rect.GetTransform().Children()) {
        RectTransform* child = LaidOutRect(t->Object());
        if (!child) continue;
        if (at == index) return child;
        ++at;
    }
    return nullptr;
}

std::int32_t ScrollRect::ChildCount() const {
    const RectTransform* rect = content.Get();
    if (!rect) return 0;
    std::int32_t count = 0;
    for (const Transform* t : rect->GetTransform().Children()) {
        if (LaidOutRect(t->Object())) ++count;
    }
    return count;
}

namespace {

// Where `child` (of `content`) has its centre, and where the view has its own, both in the
// content's parent's units.
void Centres(const RectTransform& content, const RectTransform& child, Vector2& childCentre,
             Vector2& viewCentre) {
    const Vector3& scale = content.GetTransform().LocalScale();
    childCentre =
        content.PositionInParent() + Vector2(scale.x, scale.y) * child.BoundsInParent().Center();
    const RectTransform* viewport = content.ParentRect();
    viewCentre = viewport ? viewport->OwnBounds().Center() : Vector2(0.0f);
}

}  // namespace

bool ScrollRect::SnapPosition(const RectTransform& rect, std::int32_t index,
                              Vector2& position) const {
    const RectTransform* child = Child(rect, index);
    if (!child) return false;
    Vector2 childCentre, viewCentre;
    Centres(rect, *child, childCentre, viewCentre);
    position = rect.anchoredPosition + (viewCentre - childCentre) * AllowedAxes();
    Range range;
    if (Limited() && Limits(rect, range))
        position = glm::mix(position, range.Clamp(position), AllowedAxes());
    return true;
}

std::int32_t ScrollRect::NearestChild(const RectTransform& rect) const {
    const Vector2 allowed = AllowedAxes();
    std::int32_t nearest = -1;
    float best = std::numeric_limits<float>::infinity();
    std::int32_t index = 0;
    for (const Transform* t : rect.GetTransform().Children()) {
        const RectTransform* child = LaidOutRect(t->Object());
        if (!child) continue;
        Vector2 childCentre, viewCentre;
        Centres(rect, *child, childCentre, viewCentre);
        const float distance = glm::length((viewCentre - childCentre) * allowed);
        if (distance < best) {
            best = distance;
            nearest = index;
        }
        ++index;
    }
    return nearest;
}

void ScrollRect::StepSnap(RectTransform& rect, float dt) {
    snap_.time += dt;
    Vector2 target;
    if (!SnapPosition(rect, snap_.index, target)) {
        // Its child went away while it settled: the last one left will do.
        const std::int32_t count = ChildCount();
        snap_.index = std::min(snap_.index, count - 1);
        if (count == 0 || !SnapPosition(rect, snap_.index, target)) {
            snap_.active = false;
            return;
        }
    }
    const Vector2 allowed = AllowedAxes();
    if (snap_.time + kTimeEpsilon < snapDuration) {
        // Towards where the child is now, so that a list being rearranged is still followed.
        const Vector2 eased =
            glm::mix(snap_.from, target, Eased(snapEase, snap_.time / snapDuration));
        rect.SetAnchoredPosition(glm::mix(rect.anchoredPosition, eased, allowed));
        return;
    }
    rect.SetAnchoredPosition(glm::mix(rect.anchoredPosition, target, allowed));
    StopMovement();
    snappedIndex = knownIndex_ = snap_.index;
    onSnapped.Invoke();
}

void ScrollRect::SnapTo(std::int32_t index) {
    if (dragging_ || !IsActiveAndEnabled()) return;
    RectTransform* rect = content.Get();
    const std::int32_t count = ChildCount();
    if (!rect || count == 0) {
        Log::Warning(fmt::format("\"{}\": ScrollRect.SnapTo({}): {}", GetObject().Path(), index,
                                 rect ? "its content has no children" : "it has no content"));
        return;
    }
    if (index < 0 || index >= count) {
        const std::int32_t nearest = std::clamp(index, 0, count - 1);
        Log::Warning(
            fmt::format("\"{}\": ScrollRect.SnapTo({}): its content has {} children; "
                        "settling on {}",
                        GetObject().Path(), index, count, nearest));
        index = nearest;
    }
    StopMovement();
    settlePending_ = false;
    snap_ = {true, index, 0.0f, rect->anchoredPosition};
}

void ScrollRect::Step(std::int32_t by) {
    const RectTransform* rect = content.Get();
    const std::int32_t count = ChildCount();
    if (!rect || count == 0) {
        SnapTo(0);  // says what is missing
        return;
    }
    const std::int32_t from = SnapTarget() >= 0 ? SnapTarget() : NearestChild(*rect);
    const std::int32_t to = std::clamp(from + by, 0, count - 1);
    // At an end there is nowhere to go (and nothing to raise again).
    if (to != from || (!snap_.active && snappedIndex != to)) SnapTo(to);
}

void ScrollRect::SnapNext() {
    Step(1);
}

void ScrollRect::SnapPrevious() {
    Step(-1);
}

void ScrollRect::Awake() {
    const auto type = static_cast<std::int32_t>(movementType);
    if (!Limited() && movementType != MovementType::Unrestricted) {
        Log::Warning(
            fmt::format("\"{}\": ScrollRect.movementType {} names none (0 unrestricted, "
                        "1 elastic, 2 clamped); the content is not held",
                        GetObject().Path(), type));
    }
    if (!IsValid(snapEase)) {
        Log::Warning(
            fmt::format("\"{}\": ScrollRect.snapEase {} names no easing (0..{}); it "
                        "snaps linearly",
                        GetObject().Path(), static_cast<std::int32_t>(snapEase), kEaseCount - 1));
    }
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    // Shown again, a view that was on its way to a child still gets there.
    settlePending_ = settlePending_ || snap_.active;
    StopMovement();
}

HS_REGISTER_TYPE(ScrollRect) {
    type.Field("content", &ScrollRect::content);
    type.Field("horizontal", &ScrollRect::horizontal);
    type.Field("vertical", &ScrollRect::vertical);
    type.Field("movementType", &ScrollRect::movementType);
    type.Field("elasticity", &ScrollRect::elasticity);
    type.Field("inertia", &ScrollRect::inertia);
    type.Field("decelerationRate", &ScrollRect::decelerationRate);
    type.Field("snapToChildren", &ScrollRect::snapToChildren);
    type.Field("snapSpeed", &ScrollRect::snapSpeed);
    type.Field("snapDuration", &ScrollRect::snapDuration);
    type.Field("snapEase", &ScrollRect::snapEase);
    type.Field("snappedIndex", &ScrollRect::snappedIndex);
    type.Field("onBeginDrag", &ScrollRect::onBeginDrag);
    type.Field("onEndDrag", &ScrollRect::onEndDrag);
    type.Field("onSnapped", &ScrollRect::onSnapped);
    type.Method("BeginDrag", &ScrollRect::BeginDrag);
    type.Method("EndDrag", &ScrollRect::EndDrag);
    type.Method("StopMovement", &ScrollRect::StopMovement);
    type.Method("SnapTo", &ScrollRect::SnapTo);
    type.Method("SnapNext", &ScrollRect::SnapNext);
    type.Method("SnapPrevious", &ScrollRect::SnapPrevious);
}

}  // namespace engine
