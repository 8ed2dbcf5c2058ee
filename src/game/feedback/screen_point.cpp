/*
 * Turns world points into canvas units in two stages: building a CanvasProjection captures the
 * camera's projection and the canvas scale once, then Of takes a point to pixels, flips the
 * vertical axis and divides by that scale. The CanvasPointOf overloads are one-shot uses of the
 * same class, so both routes give the same numbers. A scale_ left at 0 carries failure from the
 * constructor to Of.
 */
#include "game/feedback/screen_point.h"

#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui_render/ui_layout.h"

namespace game {

const engine::Canvas* CanvasAbove(const engine::SceneObject& object) {
    for (const engine::Transform* t = &object.transform; t; t = t->Parent()) {
        if (const auto* canvas = t->Object().GetComponent<engine::Canvas>()) return canvas;
    }
    return nullptr;
}

ScreenPoint CanvasPointOf(engine::World& world, const engine::Canvas& canvas,
                          const engine::Vector3& point) {
    return CanvasPointOf(world, canvas, engine::Camera::Main(world), point);
}

ScreenPoint CanvasPointOf(engine::World& world, const engine::Canvas& canvas,
                          const engine::Camera* camera, const engine::Vector3& point) {
    return CanvasProjection(world, canvas, camera).Of(point);
}

CanvasProjection::CanvasProjection(engine::World& world, const engine::Canvas& canvas,
                                   const engine::Camera* camera) {
    const engine::Screen* screen = world.GetServices().Find<engine::Screen>();
    if (!camera || !screen) return;
    const glm::ivec2 size = screen->Size();
    const float scale = engine::UiLayout::CanvasScale(canvas.referenceResolution, size.x, size.y);
    // Negated so that a NaN scale is refused together with zero and negative ones, which a plain
    // "scale <= 0" would let through.
    if (!(scale > 0.0f)) return;
    pixels_ = camera->ProjectionFor(size);
    scale_ = scale;
}

ScreenPoint CanvasProjection::Of(const engine::Vector3& point) const {
    ScreenPoint out;
    if (!(scale_ > 0.0f)) return out;
    const glm::ivec2 size = pixels_.size;
    const engine::Vector3 pixel = pixels_.ToPixel(point);
    out.canvasSize = engine::Vector2(size) / scale_;
    // The subtraction measures y from the bottom edge: with a height of 1080 and a scale of 2,
    // pixel y 300 gives (1080 - 300) / 2 = 390 units.
    out.position = engine::Vector2(pixel.x, static_cast<float>(size.y) - pixel.y) / scale_;
    out.inFront = pixel.z > 0.0f;
    out.valid = true;
    return out;
}

}  // namespace game
