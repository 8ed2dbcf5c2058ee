#pragma once
// Where the sun's shadow map lies: a box seen from the sun, `extent` metres square around a
// focus point (what the camera looks at), deep enough along the light for anything near it to
// cast. The box keeps its turn as long as the sun does and moves only by whole texels of the
// map, so while it follows the camera the shadows' edges stand still instead of shimmering.
//
//   const engine::Vector3 focus = engine::ShadowFocus(eye, forward, 40.0f);
//   const engine::ShadowView view = engine::MakeShadowView(focus, lighting.direction, {});
//   // draw the casters with view.viewProjection; look receivers up with view.textureMatrix
//
// Pure arithmetic, no GL: the renderer draws with it, the tests check it.

#include "engine/core/math.h"

namespace engine {

struct ShadowViewDef {
    float extent = 64.0f;   // metres the map covers across, square
    float depth = 120.0f;   // metres along the light, half of it before the focus
    int resolution = 1024;  // texels across
};

struct ShadowView {
    glm::mat4 viewProjection{1.0f};  // world to the sun's clip space (GL's, -1..1)
    glm::mat4 textureMatrix{1.0f};   // world to the map: x and y across it, z the depth, 0..1
    Vector3 centre{0.0f};            // the box's centre after snapping
    float texelMetres = 0.0f;
};

// The box around `focus` for a sun shining along `lightDirection` (need not be normalised; a
// zero one shines straight down).
ShadowView MakeShadowView(const Vector3& focus, const Vector3& lightDirection,
                          const ShadowViewDef& def = {});

// What a camera at `eye` looking along `forward` looks at on the ground (y = 0): where its
// line of sight meets it, or, when that is behind it or farther than `maxDistance`, the
// ground under the point `maxDistance` along its line of sight.
Vector3 ShadowFocus(const Vector3& eye, const Vector3& forward, float maxDistance);

}  // namespace engine
