/*
 * Checks a camera's target and logs its absence once. The caller owns the warned flag, so each
 * camera that keeps its own gets its own single warning.
 */
#include "game/cameras/camera_target.h"

#include <fmt/format.h>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace game {

bool HasTargetOrWarnOnce(const engine::Component& camera,
                         const engine::Ref<engine::SceneObject>& target, bool& warned,
                         std::string_view cameraType, std::string_view withoutIt) {
    if (target) return true;
    if (!warned) {
        engine::Log::Warning(fmt::format("{} on \"{}\" has no target; {}", cameraType,
                                         camera.GetObject().Path(), withoutIt));
        // Stays set even if a target appears and is lost again, so there is no second warning.
        warned = true;
    }
    return false;
}

}  // namespace game
