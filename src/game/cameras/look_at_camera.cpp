#include "game/cameras/look_at_camera.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

namespace game {

void LookAtCamera::LateUpdate() {
    if (!target) {
        // A scene that forgot the target would otherwise leave the camera staring ahead silently.
        if (!warnedNoTarget) {
            engine::Log::Warning(
                fmt::format("LookAtCamera on \"{}\" has no target; it keeps its direction",
                            GetObject().Path()));
            warnedNoTarget = true;
        }
        return;
    }
    GetTransform().LookAt(target->transform.Position(), engine::kUp);
}

HS_REGISTER_TYPE(LookAtCamera) {
    type.Field("target", &LookAtCamera::target);
}

}  // namespace game
