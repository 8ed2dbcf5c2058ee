/*
 * Looks up the tagged player only while the controller on the same object has no target, so Bind
 * never replaces one already set.
 */
#include "game/cameras/player_camera_binder.h"

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "game/cameras/arpg_follow_camera_controller.h"

namespace game {

void PlayerCameraBinder::Bind() {
    auto* camera = GetComponent<ARPGFollowCameraController>();
    if (!camera || camera->target) return;
    if (engine::SceneObject* player = GetWorld().FindWithTag("Player")) camera->target = player;
}

HS_REGISTER_TYPE(PlayerCameraBinder) {}

}  // namespace game
