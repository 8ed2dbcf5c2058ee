#pragma once
// The placement of a screen element inside its parent's rectangle. A rect is anchored to a point
// of its parent's rect (between anchorMin and anchorMax, as fractions of the parent's size) and
// sits at anchoredPosition from that point; its own pivot (a fraction of its own size) is the
// point that sits there. The object's transform carries the result, so world positions, parents'
// scale and rotation work as for any object:
//
//   local.xy = anchoredPosition + parentSize * (lerp(anchorMin, anchorMax, pivot) - parentPivot)
//
// where the parent is the parent object's RectTransform. A rect without one (the canvas itself)
// has no anchor offset: local.xy = anchoredPosition. The local z and the scale stay the
// transform's own.
//
// Size: sizeDelta plus the part of the parent's size that the anchors span. A rect without a
// parent rect is as large as its Canvas's reference resolution, or sizeDelta without a Canvas.
//
//   {"type": "RectTransform", "fields": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
//                                        "anchoredPosition": [120, 0], "sizeDelta": [200, 80]}}
//
// Move screen elements through SetAnchoredPosition: it moves the transform at once. A value
// written straight into the anchoredPosition field is applied at the end of the frame. A change
// of a parent's size or pivot reaches its children when their anchored position is next applied
// (ApplyAnchoredPosition).
//
// In the parent's rect. Code that arranges or follows elements (layout groups, a scroll view's
// limits and snapping, a carousel) works in the parent's units measured from the parent's pivot,
// which is where the transform's local x, y are: PositionInParent is where this rect's pivot
// sits there, BoundsInParent its corners as the interface draws them (the local scale scales the
// rect about its pivot).

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};

    Vector2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(Vector2 position);
    // Moves the transform to where anchoredPosition puts it in the parent's rect now.
    void ApplyAnchoredPosition();

    // Width and height.
    Vector2 Size() const;
    // Makes the rect `length` wide (axis 0) or tall (axis 1) keeping its anchors: sizeDelta
    // takes what the anchors' span of the parent does not give. Returns whether it changed.
    bool SetSize(int axis, float length);

    // An area in a parent's rect: corners from the parent's pivot, in the parent's units.
    struct Bounds {
        Vector2 min{0.0f};
        Vector2 max{0.0f};
        Vector2 Center() const { return (min + max) * 0.5f; }
        Vector2 Size() const { return max - min; }
    };
    // Where the pivot sits in the parent's rect: anchoredPosition plus the anchors' offset.
    Vector2 PositionInParent() const;
    // The rect's corners in the parent's rect.
    Bounds BoundsInParent() const;
    // Its own rect's corners, from its own pivot: where its children are placed.
    Bounds OwnBounds() const;

    // Size and SetSize for a parent rect of this size, for code that places many children of one
    // parent (a layout pass) and knows it already: the forms above look the parent up every time.
    Vector2 SizeIn(Vector2 parentSize) const;
    bool SetSizeIn(int axis, float length, Vector2 parentSize);
    // Moves the rect so that its pivot sits at `position` in a parent rect of this size and pivot
    // (keeping its anchors); the transform follows at once. Writes nothing when it is there
    // already.
    void SetPositionIn(Vector2 position, Vector2 parentSize, Vector2 parentPivot);
    // The pivot's position in the world.
    Vector3 WorldPosition() const;
    // The parent object's RectTransform, or nullptr.
    RectTransform* ParentRect() const;

    void Awake() override;
    void LateUpdate() override;

private:
    // local.xy - anchoredPosition.
    Vector2 AnchorOffset() const;
    Vector2 AnchorOffsetIn(Vector2 parentSize, Vector2 parentPivot) const;

    Vector2 applied_{0.0f, 0.0f};  // the anchored position the transform was last moved to
};

}  // namespace engine
