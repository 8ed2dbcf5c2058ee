#pragma once
// Marks at the screen's edge for the creatures the camera does not see: each of the `markers`
// (elements on the canvas) takes one creature out of view and stands on the edge, `margin`
// canvas units in, on the line from the screen's centre towards it, so the player knows where
// the horde comes from. Markers with nothing to show are hidden. Creatures come from the
// world's roster; the dead are left out.
//
//   {"type": "OffscreenMarkers", "fields": {"markers": [{"ref": "marker-0",
//                                                        "component": "RectTransform"}, ...]}}

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Canvas;
}

namespace game {

class OffscreenMarkers : public engine::Component {
public:
    std::vector<engine::Ref<engine::RectTransform>> markers;
    float margin = 60.0f;

    void Start() override;
    void LateUpdate() override;

    // Where on a canvas of `size` the marker for a creature seen at `point` stands (point is in
    // canvas units from the bottom-left corner, mirrored when the creature is behind).
    static engine::Vector2 EdgePoint(engine::Vector2 point, bool inFront, engine::Vector2 size,
                                     float margin);
    // The markers shown in the last frame.
    int Shown() const { return shown_; }

private:
    const engine::Canvas* canvas_ = nullptr;
    int shown_ = 0;
};

}  // namespace game
