/*
 * Turns the target from pointer input, then rebuilds the camera's place from the target's new
 * heading and the offset taken in Start. The order matters: the heading is read after the turn, so
 * the camera answers the pointer in the same frame.
 */
#include "game/cameras/mouse_aim_camera.h"

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/cameras/camera_target.h"

namespace game {

void MouseAimCamera::Start() {
    if (!HasTarget()) return;
    offset = target->transform.Position() - GetTransform().Position();
}

void MouseAimCamera::LateUpdate() {
    if (!HasTarget()) return;
    engine::Transform& steered = target->transform;
    // Not scaled by frame time: an axis value of 3 at the default speed 2 turns the target 6
    // degrees.
    const float turn = Service<engine::Input>().GetAxis("Mouse X") * rotateSpeed;
    steered.Rotate({0.0f, turn, 0.0f}, engine::Space::Self);
    const engine::Quaternion rotation =
        engine::QuaternionFromEuler({kTilt, steered.EulerAngles().y, 0.0f});
    engine::Transform& camera = GetTransform();
    const engine::Vector3 focus = steered.Position();
    camera.SetPosition(focus - rotation * offset);
    camera.LookAt(focus, engine::kUp);
}

bool MouseAimCamera::HasTarget() {
    return HasTargetOrWarnOnce(*this, target, warnedNoTarget, "MouseAimCamera",
                               "nothing is steered");
}

HS_REGISTER_TYPE(MouseAimCamera) {
    type.Field("target", &MouseAimCamera::target)
        .Field("rotateSpeed", &MouseAimCamera::rotateSpeed);
}

}  // namespace game
