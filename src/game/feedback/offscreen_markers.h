#pragma once
// Marks at the screen's edge for the creatures the camera does not see: each of the `markers`
// (elements on the canvas) takes one creature out of view and stands on the edge, `margin`
// canvas units in, on the line from the screen's centre towards it, so the player knows where
// the horde comes from. Markers with nothing to show are hidden. Creatures come from the
// world's roster; the dead are left out. A marker with an Image points at its creature: it shows
// the `arrowSprite` sprite of its direction in eighths of a turn ("ui/marker_0" points right,
// "ui/marker_2" up, counter-clockwise on), which tools/make_ui_sprites.py draws.
//
// The markers keep off the pieces of the interface listed in `keepClearOf` (the pause button,
// the car's controls in the corners): a marker whose place on the edge would fall on one stands
// instead where the line from the centre reaches it, just clear of it, still pointing the way the
// creature is. Only the pieces shown count, so a control scheme's parts count while it is in
// force; where they are comes from the interface's layout, read again when the screen's size or
// the pieces shown change.
//
//   {"type": "OffscreenMarkers", "fields": {"arrowSprite": "ui/marker_",
//                                           "markers": [{"ref": "marker-0",
//                                                        "component": "RectTransform"}, ...],
//                                           "keepClearOf": [{"ref": "pause",
//                                                            "component": "RectTransform"}, ...]}}

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui_render/ui_rect.h"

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
    // The interface's pieces no marker may stand on (at most 64 are heeded).
    std::vector<engine::Ref<engine::RectTransform>> keepClearOf;
    // Canvas units left between a marker and a piece it keeps clear of.
    float clearance = 10.0f;

    void Start() override;
    void LateUpdate() override;

    // Where on a canvas of `size` the marker for a creature seen at `point` stands (point is in
    // canvas units from the bottom-left corner, mirrored when the creature is behind).
    static engine::Vector2 EdgePoint(engine::Vector2 point, bool inFront, engine::Vector2 size,
                                     float margin);
    // The same kept out of `keepOut` (canvas units, each grown by the marker's half size and
    // the clearance): where the line from the centre to the edge point first meets one of
    // them, or the edge point when it meets none. Areas that hold the centre are ignored.
    static engine::Vector2 EdgePoint(engine::Vector2 point, bool inFront, engine::Vector2 size,
                                     float margin, std::span<const engine::UiRect> keepOut);
    // The eighth of a turn (0 right, 2 up, 4 left, 6 down) nearest to the direction from the
    // canvas's centre to a marker standing at `edge`.
    static int Direction(engine::Vector2 edge, engine::Vector2 size);
    // The markers shown in the last frame.
    int Shown() const { return shown_; }
    // The areas the markers keep out of now, in canvas units (grown as for EdgePoint).
    std::span<const engine::UiRect> KeptOut() const { return keepOut_; }

private:
    // Reads where the pieces of keepClearOf are when the screen's size or the pieces shown
    // have changed since it last did.
    void FindKeptOut();

    const engine::Canvas* canvas_ = nullptr;
    std::vector<engine::UiRect> keepOut_;
    std::uint64_t keepOutShown_ = 0;  // which of keepClearOf were shown when keepOut_ was read
    engine::Vector2 keepOutScreen_{0.0f};
    bool keepOutRead_ = false;
    std::array<std::string, 8> arrowNames_;  // made at Start, so that turning allocates nothing
    int shown_ = 0;
};

}  // namespace game
