/*
 * Turns anchors, pivot and sizeDelta into a size and a local position, and writes that position to
 * the object's transform. Sizes are not stored: each query climbs the parent rects to the topmost
 * one and adds up the anchor spans on the way back. The forms ending in "In" take the parent's
 * size instead and skip that climb. The methods here that move the transform also record the
 * anchored position in applied_, which LateUpdate compares with the field to find direct writes.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    return parent ? parent->Object().GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::Size() const {
    if (const RectTransform* parent = ParentRect()) return SizeIn(parent->Size());
    if (const Canvas* canvas = GetObject().GetComponent<Canvas>()) {
        return canvas->referenceResolution;
    }
    return sizeDelta;
}

// With anchors 0 to 1 across an 800 wide parent, a sizeDelta of -40 gives 760; with equal anchors
// the parent's size drops out.
Vector2 RectTransform::SizeIn(Vector2 parentSize) const {
    return sizeDelta + parentSize * (anchorMax - anchorMin);
}

Vector2 RectTransform::AnchorOffset() const {
    const RectTransform* parent = ParentRect();
    return parent ? AnchorOffsetIn(parent->Size(), parent->pivot) : Vector2(0.0f);
}

// For both anchors at 0 in an 800 wide parent with pivot 0.5, the offset is 800 * (0 - 0.5) =
// -400, the parent's left edge.
Vector2 RectTransform::AnchorOffsetIn(Vector2 parentSize, Vector2 parentPivot) const {
    const Vector2 reference = anchorMin + (anchorMax - anchorMin) * pivot;
    return parentSize * (reference - parentPivot);
}

bool RectTransform::SetSize(int axis, float length) {
    const RectTransform* parent = ParentRect();
    return SetSizeIn(axis, length, parent ? parent->Size() : Vector2(0.0f));
}

bool RectTransform::SetSizeIn(int axis, float length, Vector2 parentSize) {
    if (axis < 0 || axis > 1) return false;
    // Compared as the field it writes, so that the same length never counts as a change.
    const float delta = length - parentSize[axis] * (anchorMax[axis] - anchorMin[axis]);
    if (sizeDelta[axis] == delta) return false;
    sizeDelta[axis] = delta;
    return true;
}

Vector2 RectTransform::PositionInParent() const {
    return anchoredPosition + AnchorOffset();
}

void RectTransform::SetPositionIn(Vector2 position, Vector2 parentSize, Vector2 parentPivot) {
    const Vector2 offset = AnchorOffsetIn(parentSize, parentPivot);
    const Vector2 anchored = position - offset;
    Transform& transform = GetTransform();
    const Vector3& local = transform.LocalPosition();
    // The transform is checked too, since a resized parent or a direct move can leave it stale
    // while anchoredPosition still matches. It is compared with anchored + offset, the value
    // written below, because rounding may keep that sum from equalling position.
    if (anchored == anchoredPosition && Vector2(local) == anchored + offset) return;
    anchoredPosition = anchored;
    const Vector2 placed = anchored + offset;
    transform.SetLocalPosition({placed.x, placed.y, local.z});
    applied_ = anchored;
}

RectTransform::Bounds RectTransform::BoundsInParent() const {
    const Vector3& scale = GetTransform().LocalScale();
    const Vector2 extent = Size() * Vector2(scale.x, scale.y);
    const Vector2 at = PositionInParent();
    const Vector2 a = at - extent * pivot;
    const Vector2 b = at + extent * (Vector2(1.0f) - pivot);
    // A negative scale swaps the corners: width 100, scale -1 and pivot 0.5 at 0 give a = 50, b =
    // -50.
    return {glm::min(a, b), glm::max(a, b)};
}

// Local scale is left out, as children's positions are in unscaled units.
RectTransform::Bounds RectTransform::OwnBounds() const {
    const Vector2 size = Size();
    return {-size * pivot, size * (Vector2(1.0f) - pivot)};
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    anchoredPosition = position;
    ApplyAnchoredPosition();
}

void RectTransform::ApplyAnchoredPosition() {
    Transform& transform = GetTransform();
    const Vector2 local = anchoredPosition + AnchorOffset();
    transform.SetLocalPosition({local.x, local.y, transform.LocalPosition().z});
    applied_ = anchoredPosition;
}

Vector3 RectTransform::WorldPosition() const {
    return GetTransform().Position();
}

// Scene loading sets every field before anything wakes, so the parents' sizes are final here.
void RectTransform::Awake() {
    ApplyAnchoredPosition();
}

// Catches values written straight into the field (the automation does, game code may).
void RectTransform::LateUpdate() {
    // SetAnchoredPosition and SetPositionIn leave the two equal, so their moves are not applied
    // twice.
    if (anchoredPosition != applied_) ApplyAnchoredPosition();
}

HS_REGISTER_TYPE(RectTransform) {
    type.Field("anchorMin", &RectTransform::anchorMin);
    type.Field("anchorMax", &RectTransform::anchorMax);
    type.Field("pivot", &RectTransform::pivot);
    type.Field("anchoredPosition", &RectTransform::anchoredPosition);
    type.Field("sizeDelta", &RectTransform::sizeDelta);
    type.Method("ApplyAnchoredPosition", &RectTransform::ApplyAnchoredPosition);
}

}  // namespace engine
