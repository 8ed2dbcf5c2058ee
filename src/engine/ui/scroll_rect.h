#pragma once
// A view whose content is dragged with a finger (a strip of character pictures, a long list).
// A drag moves the content's anchored position along the allowed axes; with inertia the content
// keeps sliding after the finger lifts, slowing down by decelerationRate every second (0.135
// keeps 13.5% of the speed after one second) until it is slower than one unit a second. The view
// can hold the content inside itself, and can come to rest with one of the content's children in
// its middle (a carousel).
//
//   {"type": "ScrollRect", "fields": {"content": {"ref": "strip"}, "vertical": false,
//       "movementType": 1, "elasticity": 0.1, "snapToChildren": true, "snapDuration": 0.3,
//       "snapEase": 5, "onSnapped": [{"target": "picker", "type": "CharacterPicker",
//                                     "method": "ShowPicked"}]}}
//
// The input layer (or a test) reports a drag as BeginDrag, DragBy for each move, EndDrag. The
// speed a drag leaves behind is the content's movement in its last frame over that frame's
// unscaled time; a finger held still for more than a frame before lifting leaves none.
// Everything after the lift (the slide, the spring back, the snapping) runs on unscaled time, so
// it goes on while the game is paused.
//
// Limits. The content's RectTransform is held against its parent's rect: the view's own, or a
// viewport object between the two. movementType:
//   0 Unrestricted  the content goes wherever it is dragged or slides (the default)
//   1 Elastic       it can be dragged past its limits, less and less far the further it goes,
//                   and once let go it springs back to them, taking `elasticity` seconds; a
//                   slide that runs into a limit carries on a little past it and springs back
//   2 Clamped       it stops at its limits: drags go no further and slides stop there
// Within the limits the content covers the view along each allowed axis; content smaller than
// the view sits where its pivot says (pivot 0: at the view's start, 0.5: in its middle). The
// limits follow the content's size and the view's as they are each frame, and a content that
// finds itself outside them (its list shrank) is brought back the same way.
//
// Snapping. With snapToChildren, once a drag has ended, the slide has slowed below snapSpeed and
// any spring back is over, the content settles so that its nearest child is centred in the view on
// each allowed axis, over snapDuration seconds along snapEase (an Ease number, see easing.h); it
// then rests on that child: snappedIndex says which (children counted as a layout group counts
// them: active, with a RectTransform), and onSnapped is raised. Within limits a child that cannot
// be centred (the first of a strip that starts at the view's edge) is brought as near as they
// allow: give the content padding of half the view less half a child to centre every one. SnapTo(i)
// settles on child i the same way (for scroll buttons; an index outside the children is brought to
// the nearest one, with a warning), SnapNext and SnapPrevious step from the child it rests on or is
// settling towards, and stop at the ends. A value written into snappedIndex (scene data, the
// automation's set) is a SnapTo in the next Update, and the field goes on saying where the view
// rests until it gets there. A finger that grabs the view while it settles stops the settling;
// SnapTo during a drag is ignored, since the finger holds the content. A snap asked for before
// the view's Update (a button's tap) moves in that same frame.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/call_list.h"
#include "engine/ui/easing.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ScrollRect : public Component {
public:
    enum class MovementType : std::int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Unrestricted;
    float elasticity = 0.1f;  // seconds the content takes to spring back inside its limits
    bool inertia = true;
    float decelerationRate = 0.135f;  // the fraction of speed kept per second, 0..1
    bool snapToChildren = false;
    float snapSpeed = 200.0f;    // units a second below which a slide gives way to snapping
    float snapDuration = 0.25f;  // seconds to settle on a child
    Ease snapEase = Ease::OutCubic;
    std::int32_t snappedIndex = -1;  // the child it rests on (or last rested on); -1: none yet
    CallList onBeginDrag;
    CallList onEndDrag;
    CallList onSnapped;

    // Starts a drag and raises onBeginDrag. Refused (false, nothing raised) while a drag is
    // already under way or the view is not active and enabled. Stops any slide, spring or snap.
    bool BeginDrag();
    // Moves the content by `delta` on the allowed axes during a drag, within the limits, and
    // records the speed. Returns false, moving nothing, outside a drag.
    bool DragBy(Vector2 delta);
    // Ends the drag and raises onEndDrag; nothing happens when no drag is under way. With inertia
    // the content slides on from the next frame.
    bool EndDrag();
    bool IsDragging() const { return dragging_; }

    // Units per second, along the allowed axes.
    Vector2 Velocity() const { return velocity_; }
    // Stops the content where it is: the slide, a spring back and a snap under way.
    void StopMovement();

    // Settles on child `index` of the content (see above).
    void SnapTo(std::int32_t index);
    void SnapNext();
    void SnapPrevious();
    // Whether it is settling on a child now, and which.
    bool IsSnapping() const { return snap_.active; }
    std::int32_t SnapTarget() const { return snap_.active ? snap_.index : snappedIndex; }
    // The content's children that snapping counts.
    std::int32_t ChildCount() const;

    void Awake() override;
    void Update() override;
    // A view switched off mid-drag forgets the drag without raising onEndDrag: nobody is
    // watching it any more.
    void OnDisable() override;

private:
    // The range of anchored positions that keeps the content within its limits.
    struct Range {
        Vector2 lo{0.0f};
        Vector2 hi{0.0f};
        Vector2 viewSize{0.0f};
        Vector2 Clamp(Vector2 p) const { return glm::clamp(p, lo, hi); }
    };
    // A spring back along one axis: an offset from the limit that goes to 0 in `elasticity`
    // seconds, starting with the content's speed.
    struct Spring {
        bool active = false;
        float time = 0.0f;
        float offset = 0.0f;
        float speed = 0.0f;
    };
    struct Snap {
        bool active = false;
        std::int32_t index = 0;
        float time = 0.0f;
        Vector2 from{0.0f};
    };

    Vector2 AllowedAxes() const;
    // Elastic or Clamped (a number from data that names neither holds nothing).
    bool Limited() const;
    // False when the content has no parent rect to be held in.
    bool Limits(const RectTransform& rect, Range& range) const;
    // Where the content shows for a finger that asks for `wanted`.
    Vector2 Restrict(const RectTransform& rect, Vector2 wanted) const;
    void Slide(RectTransform& rect, float dt);
    void StepSnap(RectTransform& rect, float dt);
    // The anchored position that centres child `index` (within the limits); false when there is
    // no such child.
    bool SnapPosition(const RectTransform& rect, std::int32_t index, Vector2& position) const;
    std::int32_t NearestChild(const RectTransform& rect) const;
    // SnapNext (+1) and SnapPrevious (-1).
    void Step(std::int32_t by);
    RectTransform* Child(const RectTransform& rect, std::int32_t index) const;

    bool dragging_ = false;
    Vector2 velocity_{0.0f};
    Vector2 wanted_{0.0f};         // during a drag: where the finger has taken the content
    Vector2 frameDelta_{0.0f};     // the movement of the frame of the last DragBy
    std::int64_t dragFrame_ = -1;  // the frame of the last DragBy
    std::int64_t endFrame_ = -1;   // the frame the last drag ended in
    Spring springs_[2];
    Snap snap_;
    bool settlePending_ = false;    // a drag ended and the view has not settled since
    std::int32_t knownIndex_ = -1;  // snappedIndex as this view last left it
};

}  // namespace engine
