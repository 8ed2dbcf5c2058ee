/*
 * Keeps a camera at the distance it had from its target at the start, turning that offset with the
 * target's heading. Start must record the offset before LateUpdate can use it.
 */
#include "game/cameras/follow_camera.h"

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "game/cameras/camera_target.h"
#include "game/cameras/lerp_angle.h"

namespace game {

void FollowCamera::Start() {
    if (!HasTarget()) return;
    // Points from camera to target, which is why LateUpdate subtracts it: target z 10 and camera z
    // 4 give 6, and at yaw 0 the camera returns to 10 - 6 = 4.
    offset = target->transform.Position() - GetTransform().Position();
}

void FollowCamera::LateUpdate() {
    if (!HasTarget()) return;
    engine::Transform& camera = GetTransform();
    const engine::Transform& followed = target->transform;
    const float yaw = LerpAngle(camera.EulerAngles().y, followed.EulerAngles().y, damping);
    const engine::Quaternion heading = engine::QuaternionFromEuler({0.0f, yaw, 0.0f});
    const engine::Vector3 focus = followed.Position();
    camera.SetPosition(focus - heading * offset);
    camera.LookAt(focus, engine::kUp);
}

bool FollowCamera::HasTarget() {
    return HasTargetOrWarnOnce(*this, target, warnedNoTarget, "FollowCamera", "it stays put");
}

HS_REGISTER_TYPE(FollowCamera) {
    type.Field("target", &FollowCamera::target).Field("damping", &FollowCamera::damping);
}

}  // namespace game
