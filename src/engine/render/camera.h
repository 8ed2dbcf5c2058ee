#pragma once
// A camera: the point of view the renderer draws the world from, looking along its object's
// forward axis (+z) with the world's up as up. The first active camera tagged "MainCamera" is the
// one drawn to the screen.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color backgroundColor{0.45f, 0.62f, 0.85f, 1.0f};  // the sky

    // The first active, enabled camera on an object tagged "MainCamera"; null when none.
    static Camera* Main();
};

}  // namespace engine
