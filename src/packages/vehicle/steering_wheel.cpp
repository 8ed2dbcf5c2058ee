#include "packages/vehicle/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace vehicle {

void SteeringWheel::Grab(engine::Vector2 offset) {
    held_ = true;
    hasAngle_ = false;
    Drag(offset);
}

void SteeringWheel::Drag(engine::Vector2 offset) {
    if (!held_) return;
    if (glm::length(offset) < hubRadius) {
        // Crossing the hub would read as a half turn; where the finger comes out is a new hold.
        hasAngle_ = false;
        return;
    }
    const float angle = glm::degrees(std::atan2(offset.y, offset.x));
    if (hasAngle_) {
        // The shorter way round from the last angle: a finger never moves half a turn in a frame.
        float delta = std::fmod(angle - lastAngle_ + 540.0f, 360.0f) - 180.0f;
        if (delta == -180.0f) delta = 180.0f;
        // Counter-clockwise (a growing angle) is to the left.
        turn_ = std::clamp(turn_ - delta, -maxTurn, maxTurn);
    }
    lastAngle_ = angle;
    hasAngle_ = true;
}

void SteeringWheel::Update(float deltaSeconds) {
    if (held_) return;
    const float step = returnSpeed * std::max(deltaSeconds, 0.0f);
    turn_ = std::abs(turn_) <= step ? 0.0f : turn_ - std::copysign(step, turn_);
}

void SteeringWheel::Reset() {
    held_ = false;
    hasAngle_ = false;
    turn_ = 0.0f;
}

}  // namespace vehicle
