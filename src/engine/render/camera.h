#pragma once
// A camera: the point of view the renderer draws the world from, looking along its object's
// forward axis (+z) with the world's up as up. The first active camera tagged "MainCamera" is the
// one drawn to the screen.

#include "engine/core/component.h"
#include "engine/core/enabled_list.h"
#include "engine/core/math.h"

namespace engine {

class World;

// A camera's view and projection for one image size, worked out once for the many points a
// caller places in a frame (markers at the screen's edge for every creature). ToPixel gives
// what Camera::WorldToPixel gives, to the bit.
struct PixelProjection {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::ivec2 size{0};

    // Where a world point lands in the image (x right, y down from the top-left corner), with
    // its distance along the camera's forward axis in z (negative behind it).
    Vector3 ToPixel(const Vector3& world) const;
};

class Camera : public Component {
public:
    // Vertical, degrees, on a screen at least as wide as it is high. On a taller one (a portrait
    // window) the view keeps the width a square screen would show and grows in height, so the
    // road ahead does not shrink to a slit.
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color backgroundColor{0.45f, 0.62f, 0.85f, 1.0f};  // the sky

    // The first active, enabled camera on an object tagged "MainCamera"; null when none. It
    // looks among the world's enabled cameras, not its objects, so it is cheap every frame.
    static Camera* Main(const World& world);

    // World to OpenGL eye space (which looks down -z): the inverse of the object's position and
    // rotation (its scale is ignored), then the forward axis flipped, since the engine's axes
    // are left-handed and GL's are right-handed.
    glm::mat4 ViewMatrix() const;
    // Perspective with this camera's field of view and clip planes, to GL clip space.
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Where a world point lands in a `size` pixel image (x right, y down from the top-left
    // corner), with its distance along the camera's forward axis in z (negative behind it).
    Vector3 WorldToPixel(const Vector3& world, const glm::ivec2& size) const;
    // The same for many points: the matrices as the camera stands now.
    PixelProjection ProjectionFor(const glm::ivec2& size) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    EnabledList<Camera>::Entry listed_;
};

}  // namespace engine
