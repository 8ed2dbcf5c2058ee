/*
 * Inverts ControlBackground's answer into the lock mark's active state, on enabling only; a change
 * while the object stays enabled shows at the next enable.
 */
#include "game/frontend/second_map_lock.h"

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "game/frontend/control_background.h"

namespace game {

void SecondMapLock::OnEnable() {
    if (engine::SceneObject* lock = lockMark.Get())
        lock->SetActive(!ControlBackground::SecondMapOpen(GetWorld()));
}

HS_REGISTER_TYPE(SecondMapLock) {
    type.Field("lockMark", &SecondMapLock::lockMark);
}

}  // namespace game
