#pragma once
// A camera that only turns to face its target: each frame, after everything else has moved, it
// looks at the target's position with the world's up as up. It never moves.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace game {

class LookAtCamera : public engine::Component {
public:
    // ----- Editor fields -----
    engine::Ref<engine::SceneObject> target;  // the object to face

    void LateUpdate() override;

private:
    bool warnedNoTarget = false;
};

}  // namespace game
