#pragma once
// Drives the animation of an animal figure from the player's input: the vertical axis sets the
// animation float "Speed", the horizontal axis "Direction", and the space key fires the trigger
// "Jump". The animation controller is the one on the figure's own object, taken before the first
// frame.

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class kittenMovement : public engine::Component {
public:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Animator> animator;
    float vertical = 0.0f;    // the last value of the axis "Vertical"
    float horizontal = 0.0f;  // the last value of the axis "Horizontal"
    int jumpHash = engine::Animator::StringToHash("Jump");
};

}  // namespace game
