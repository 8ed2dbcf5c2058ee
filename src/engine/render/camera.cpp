#include "engine/render/camera.h"

#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace engine {

Camera* Camera::Main() {
    World* world = World::Current();
    if (!world) return nullptr;
    for (const auto& object : world->Objects()) {
        if (world->Resolve(object->Id()) != object.get() || !object->ActiveInHierarchy() ||
            !object->CompareTag("MainCamera")) {
            continue;
        }
        Camera* camera = object->GetComponent<Camera>();
        if (camera && camera->IsActiveAndEnabled()) return camera;
    }
    return nullptr;
}

HS_REGISTER_TYPE(Camera) {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace engine
