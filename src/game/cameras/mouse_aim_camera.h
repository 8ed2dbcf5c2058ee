#pragma once
// A camera that steers its target: the horizontal pointer axis ("Mouse X") turns the target
// about its own vertical axis, and the camera stays behind it at a fixed downward tilt.
// Put it on the camera's object and set `target`.
//
// Before the first frame the camera notes the target's position minus its own (the offset).
// Each frame, after everything else has moved: the target turns by "Mouse X" × `rotateSpeed`
// degrees; the camera goes to the target's position minus the offset turned by Euler angles
// (-30, the target's new heading, 0); and it faces the target's position with the world's up as
// up. The tilt applies to the offset as the scene placed it, so from the first frame the camera
// sits where the tilted, turned offset puts it, not where the scene editor left it.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace game {

class MouseAimCamera : public engine::Component {
public:
    // ----- Editor fields -----
    engine::Ref<engine::SceneObject> target;  // the object that is turned and followed
    float rotateSpeed = 2.0f;                 // degrees per unit of "Mouse X"

    static constexpr float kTilt = -30.0f;  // degrees about the camera's right axis

    void Start() override;
    void LateUpdate() override;

private:
    // Says once that the camera has nothing to steer; true when it has.
    bool HasTarget();

    engine::Vector3 offset{0.0f};  // target position minus camera position, before frame one
    bool warnedNoTarget = false;
};

}  // namespace game
