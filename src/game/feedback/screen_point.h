#pragma once
// Where a point of the world stands on a canvas: the main camera's view of it, in the canvas's
// units from its bottom-left corner (x right, y up), as an element anchored at (0, 0) is placed.
// For the interface's pieces that follow things in the world: a "+20" where a creature died, a
// marker at the screen's edge pointing at one out of view.

#include "engine/core/math.h"
#include "engine/render/camera.h"

namespace engine {
class Canvas;
class SceneObject;
class World;
}  // namespace engine

namespace game {

struct ScreenPoint {
    engine::Vector2 position{0.0f};  // canvas units from the bottom-left corner
    engine::Vector2 canvasSize{0.0f};
    bool inFront = false;  // false: behind the camera (position is then mirrored)
    bool valid = false;    // false without a main camera
};

ScreenPoint CanvasPointOf(engine::World& world, const engine::Canvas& canvas,
                          const engine::Vector3& point);
// The same seen by `camera` (null: not valid), for a caller that has the camera at hand.
ScreenPoint CanvasPointOf(engine::World& world, const engine::Canvas& canvas,
                          const engine::Camera* camera, const engine::Vector3& point);

// The same for many points of one frame (a marker for every creature): the camera's matrices and
// the canvas's scale are worked out once, when it is made, and every point then costs two matrix
// products. Not valid without a camera or a screen, as CanvasPointOf.
class CanvasProjection {
public:
    CanvasProjection(engine::World& world, const engine::Canvas& canvas,
                     const engine::Camera* camera);
    ScreenPoint Of(const engine::Vector3& point) const;

private:
    engine::PixelProjection pixels_;
    float scale_ = 0.0f;  // pixels per canvas unit; 0: not valid
};

// The canvas an element is drawn on: the nearest Canvas on the object or above it; null when
// none is.
const engine::Canvas* CanvasAbove(const engine::SceneObject& object);

}  // namespace game
