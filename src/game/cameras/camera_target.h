#pragma once
// The cameras' shared check for their target: a scene that forgot to set it would otherwise
// leave the camera still without a word, so the first frame without one says so, once.
//
//   if (!HasTargetOrWarnOnce(*this, target, warnedNoTarget, "FollowCamera", "it stays put"))
//       return;

#include <string_view>

#include "engine/core/ref.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace game {

// True when `target` names a live object. Otherwise, the first time (`warned` false), logs
// "<cameraType> on "<path>" has no target; <withoutIt>" and sets `warned`.
bool HasTargetOrWarnOnce(const engine::Component& camera,
                         const engine::Ref<engine::SceneObject>& target, bool& warned,
                         std::string_view cameraType, std::string_view withoutIt);

}  // namespace game
