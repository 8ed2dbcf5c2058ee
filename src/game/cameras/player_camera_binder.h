#pragma once
// Points a gameplay scene's orbit camera at the character the level spawned. The characters are
// templates instantiated when the level starts, so the scene cannot name the camera's target
// itself: this component, placed before the camera controller on the same object (and after the
// level controller in the scene), hands it the object tagged "Player" before the controller's
// first frame, and again whenever the target is gone.

#include "engine/core/component.h"

namespace game {

class PlayerCameraBinder : public engine::Component {
public:
    void Start() override { Bind(); }
    void Update() override { Bind(); }

private:
    void Bind();
};

}  // namespace game
