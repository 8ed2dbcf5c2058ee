#pragma once
// A view whose content is dragged with a finger (a strip of character pictures, a long list).
// A drag moves the content's anchored position along the allowed axes; with inertia the content
// keeps sliding after the finger lifts, slowing down by decelerationRate every second (0.135
// keeps 13.5% of the speed after one second) until it is slower than one unit a second.
//
//   {"type": "ScrollRect", "fields": {"content": {"ref": "strip"}, "vertical": false,
//       "onEndDrag": [{"target": "picker", "type": "CharacterPicker", "method": "Snap"}]}}
//
// The input layer (or a test) reports a drag as BeginDrag, DragBy for each move, EndDrag. The
// speed a drag leaves behind is the movement of its last frame over that frame's unscaled time;
// a finger held still for more than a frame before lifting leaves none. The slide runs on
// unscaled time, so it goes on while the game is paused. The content is not held inside the view:
// snapping and limits are the game's (see onEndDrag).

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/call_list.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ScrollRect : public Component {
public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // the fraction of speed kept per second, 0..1
    CallList onBeginDrag;
    CallList onEndDrag;

    // Starts a drag and raises onBeginDrag. Refused (false, nothing raised) while a drag is
    // already under way or the view is not active and enabled. Stops any slide.
    bool BeginDrag();
    // Moves the content by `delta` on the allowed axes during a drag and records the speed.
    // Returns false, moving nothing, outside a drag.
    bool DragBy(Vector2 delta);
    // Ends the drag and raises onEndDrag; nothing happens when no drag is under way. With inertia
    // the content slides on from the next frame.
    bool EndDrag();
    bool IsDragging() const { return dragging_; }

    // Units per second, along the allowed axes.
    Vector2 Velocity() const { return velocity_; }
    // Stops the slide where the content is.
    void StopMovement() { velocity_ = Vector2(0.0f); }

    void Update() override;
    // A view switched off mid-drag forgets the drag without raising onEndDrag: nobody is
    // watching it any more.
    void OnDisable() override;

private:
    Vector2 AllowedAxes() const;

    bool dragging_ = false;
    Vector2 velocity_{0.0f};
    Vector2 frameDelta_{0.0f};     // the movement of the frame of the last DragBy
    std::int64_t dragFrame_ = -1;  // the frame of the last DragBy
    std::int64_t endFrame_ = -1;   // the frame the last drag ended in
};

}  // namespace engine
