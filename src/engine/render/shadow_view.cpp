#include "engine/render/shadow_view.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

ShadowView MakeShadowView(const Vector3& focus, const Vector3& lightDirection,
                          const ShadowViewDef& def) {
    const Vector3 along = glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection)
                                                              : Vector3(0.0f, -1.0f, 0.0f);
    // Any up that is not along the light; the turn must depend on the light alone, so that
    // the texel grid it lays over the world stays put while the focus moves.
    const Vector3 up = std::abs(along.y) > 0.99f ? Vector3(0.0f, 0.0f, 1.0f) : kUp;
    const glm::mat4 turn = glm::lookAt(Vector3(0.0f), along, up);

    ShadowView view;
    const int resolution = std::max(def.resolution, 1);
    view.texelMetres = def.extent / static_cast<float>(resolution);
    // The focus in the light's frame, moved to the nearest texel corner across the map; along
    // the light it may go anywhere, depth does not shimmer.
    Vector3 local = Vector3(turn * glm::vec4(focus, 1.0f));
    local.x = std::round(local.x / view.texelMetres) * view.texelMetres;
    local.y = std::round(local.y / view.texelMetres) * view.texelMetres;
    view.centre = Vector3(glm::inverse(turn) * glm::vec4(local, 1.0f));

    const float half = 0.5f * def.extent;
    // The light's eye looks down its -z: depths run from -local.z - depth/2 onwards.
    const glm::mat4 box = glm::ortho(local.x - half, local.x + half, local.y - half, local.y + half,
                                     -local.z - 0.5f * def.depth, -local.z + 0.5f * def.depth);
    view.viewProjection = box * turn;
    const glm::mat4 toTexture =
        glm::scale(glm::translate(glm::mat4(1.0f), Vector3(0.5f)), Vector3(0.5f));
    view.textureMatrix = toTexture * view.viewProjection;
    return view;
}

Vector3 ShadowFocus(const Vector3& eye, const Vector3& forward, float maxDistance) {
    const float reach = std::max(maxDistance, 0.0f);
    const Vector3 ahead = glm::length(forward) > 1e-6f ? glm::normalize(forward) : kForward;
    float distance = reach;
    if (ahead.y < -1e-4f) distance = std::min(reach, eye.y / -ahead.y);
    if (distance < 0.0f) distance = reach;  // the eye is under the ground: look ahead
    const Vector3 point = eye + ahead * distance;
    return {point.x, 0.0f, point.z};
}

}  // namespace engine
