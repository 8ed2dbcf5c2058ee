#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// A main camera: on an active object tagged "MainCamera", enabled, and the first camera of its
// object (a disabled first camera hides the others on the same object).
bool IsMain(const Camera& camera) {
    const SceneObject& object = camera.GetObject();
    return camera.IsActiveAndEnabled() && object.CompareTag("MainCamera") &&
           object.GetComponent<Camera>() == &camera;
}
}  // namespace

Camera* Camera::Main(const World& world) {
    Camera* found = nullptr;
    int candidates = 0;
    for (Camera* camera : EnabledList<Camera>::Of(world)) {
        if (!IsMain(*camera)) continue;
        found = camera;
        ++candidates;
    }
    if (candidates <= 1) return found;
    // The list keeps no order; with more than one, the first object in creation order wins.
    for (const auto& object : world.Objects()) {
        if (world.Resolve(object->Id()) != object.get()) continue;
        Camera* camera = object->GetComponent<Camera>();
        if (camera && IsMain(*camera)) return camera;
    }
    return nullptr;
}

void Camera::OnEnable() {
    listed_.Join(*this);
}

void Camera::OnDisable() {
    listed_.Leave();
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::mat4 world =
        glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::scale(glm::mat4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // Guard against data that would make a singular matrix (and a black screen).
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    const float nearPlane = std::max(nearClip, 1e-4f);
    const float farPlane = std::max(farClip, nearPlane * 1.001f);
    const float wide = std::max(aspect, 1e-4f);
    float vertical = glm::radians(fov);
    if (wide < 1.0f) {
        // Taller than wide: the horizontal angle stays what a square screen would have.
        vertical =
            std::min(2.0f * std::atan(std::tan(vertical / 2.0f) / wide), glm::radians(170.0f));
    }
    return glm::perspective(vertical, wide, nearPlane, farPlane);
}

Vector3 Camera::WorldToPixel(const Vector3& world, const glm::ivec2& size) const {
    return ProjectionFor(size).ToPixel(world);
}

PixelProjection Camera::ProjectionFor(const glm::ivec2& size) const {
    const float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1;
    return PixelProjection{ViewMatrix(), ProjectionMatrix(aspect), size};
}

Vector3 PixelProjection::ToPixel(const Vector3& world) const {
    const glm::vec4 eye = view * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projection * eye;
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const float x = (clip.x / w * 0.5f + 0.5f) * static_cast<float>(size.x);
    const float y = (0.5f - clip.y / w * 0.5f) * static_cast<float>(size.y);
    return {x, y, -eye.z};
}

HS_REGISTER_TYPE(Camera) {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace engine
