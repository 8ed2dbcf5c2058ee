#pragma once
// A camera that keeps a fixed offset from its target and swings round it as the target turns.
// Put it on the camera's object and set `target`; the camera's placement in the scene, relative
// to the target's, is the offset it keeps for the rest of its life.
//
// Each frame, after everything else has moved (so the target's placement of this frame counts):
// the camera's heading (yaw) moves towards the target's by the fraction `damping`, the shorter
// way round; the camera goes to the target's position minus the offset turned by that heading;
// and it faces the target's position with the world's up as up. `damping` is a fraction per
// frame, not per second: 1 takes the target's heading at once, 0 never turns the camera round
// the target (it still moves with it). Values outside 0..1 count as the nearer end.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace game {

class FollowCamera : public engine::Component {
public:
    // ----- Editor fields -----
    engine::Ref<engine::SceneObject> target;  // the object to follow
    float damping = 1.0f;                     // fraction of the remaining turn taken each frame

    void Start() override;
    void LateUpdate() override;

private:
    // Says once that the camera has nothing to follow; true when it has.
    bool HasTarget();

    engine::Vector3 offset{0.0f};  // target position minus camera position, before frame one
    bool warnedNoTarget = false;
};

}  // namespace game
