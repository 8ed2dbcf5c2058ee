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
    // The pivot's position in the world.
    Vector3 WorldPosition() const;
    // The parent object's RectTransform, or nullptr.
    RectTransform* ParentRect() const;

    void Awake() override;
    void LateUpdate() override;

private:
    // local.xy - anchoredPosition.
    Vector2 AnchorOffset() const;

    Vector2 applied_{0.0f, 0.0f};  // the anchored position the transform was last moved to
};

}  // namespace engine
