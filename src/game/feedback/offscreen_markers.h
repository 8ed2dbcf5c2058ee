#pragma once
// Marks at the screen's edge for the creatures the camera does not see: each of the `markers`
// (elements on the canvas) takes one creature out of view and stands on the edge, `margin`
// canvas units in, on the line from the screen's centre towards it, so the player knows where
// the horde comes from. Markers with nothing to show are hidden. Creatures come from the
// world's roster; the dead are left out. A marker with an Image points at its creature: it shows
// the `arrowSprite` sprite of its direction in eighths of a turn ("ui/marker_0" points right,
// "ui/marker_2" up, counter-clockwise on), which tools/make_ui_sprites.py draws.
//
//   {"type": "OffscreenMarkers", "fields": {"arrowSprite": "ui/marker_",
//                                           "markers": [{"ref": "marker-0",
//                                                        "component": "RectTransform"}, ...]}}

#include <array>
#include <string>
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
    // The sprites' name without the direction's digit; empty: the markers keep their own.
    std::string arrowSprite;

    void Start() override;
    void LateUpdate() override;

    // Where on a canvas of `size` the marker for a creature seen at `point` stands (point is in
    // canvas units from the bottom-left corner, mirrored when the creature is behind).
    static engine::Vector2 EdgePoint(engine::Vector2 point, bool inFront, engine::Vector2 size,
                                     float margin);
    // The eighth of a turn (0 right, 2 up, 4 left, 6 down) nearest to the direction from the
    // canvas's centre to a marker standing at `edge`.
    static int Direction(engine::Vector2 edge, engine::Vector2 size);
    // The markers shown in the last frame.
    int Shown() const { return shown_; }

private:
    const engine::Canvas* canvas_ = nullptr;
    std::array<std::string, 8> arrowNames_;  // made at Start, so that turning allocates nothing
    int shown_ = 0;
};

}  // namespace game
