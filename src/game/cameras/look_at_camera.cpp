/*
 * Aims afresh each frame from the two current positions; the only state kept between frames is the
 * flag handed to the target check, which runs before `target` is dereferenced.
 */
#include "game/cameras/look_at_camera.h"

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "game/cameras/camera_target.h"

namespace game {

void LookAtCamera::LateUpdate() {
    if (!HasTargetOrWarnOnce(*this, target, warnedNoTarget, "LookAtCamera",
                             "it keeps its direction")) {
        return;
    }
    GetTransform().LookAt(target->transform.Position(), engine::kUp);
}

HS_REGISTER_TYPE(LookAtCamera) {
    type.Field("target", &LookAtCamera::target);
}

}  // namespace game
