/*
 * Deactivates its own object on waking when NDEBUG is defined, and otherwise leaves it alone.
 */
#include "game/frontend/debug_build_only.h"

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

namespace game {

void DebugBuildOnly::Awake() {
    if (!kDebugBuild) GetObject().SetActive(false);
}

HS_REGISTER_TYPE(DebugBuildOnly) {}

}  // namespace game
