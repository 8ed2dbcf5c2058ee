#pragma once
// How the on-screen steering wheel turns: a finger that grabs it turns it by as much as the
// finger goes round the hub, up to a stop at each side, and once let go the wheel turns back to
// straight on its own, as a car's wheel does.
//
//   vehicle::SteeringWheel wheel;
//   wheel.Grab(finger - hub);     // pixels from the hub's centre
//   wheel.Drag(finger - hub);     // every frame the finger is down
//   wheel.Release();
//   wheel.Update(dt);             // every frame: the way back to straight
//   car.steer = wheel.Steer();    // -1 (full left) .. +1 (full right)
//
// Going round clockwise turns to the right. Only the change of the finger's angle counts, never
// where on the rim it took hold, so grabbing the wheel does not jerk it. Close to the hub the
// angle is too twitchy to follow: a finger nearer than `hubRadius` turns nothing, and where it
// comes out again counts as taking hold anew (a finger drawn across the hub is not a half
// turn). At a stop the wheel stays there however far the finger goes on, and turns back as
// soon as the finger does.

#include "engine/core/math.h"

namespace vehicle {

class SteeringWheel {
public:
    float maxTurn = 120.0f;      // degrees from straight to each stop
    float returnSpeed = 360.0f;  // degrees per second back to straight once let go
    float hubRadius = 20.0f;     // pixels around the centre where the finger's angle is ignored

    void Grab(engine::Vector2 offset);
    void Drag(engine::Vector2 offset);
    void Release() { held_ = false; }
    // Turns back towards straight while not held; nothing while held.
    void Update(float deltaSeconds);
    // Straight, let go: a scene change or a switch of scheme.
    void Reset();

    bool Held() const { return held_; }
    // Degrees, above 0 to the right, within ±maxTurn.
    float Turn() const { return turn_; }
    // Turn as a steering value, -1..1.
    float Steer() const { return maxTurn > 0.0f ? turn_ / maxTurn : 0.0f; }

private:
    bool held_ = false;
    bool hasAngle_ = false;  // the finger has been outside the hub since the grab
    float lastAngle_ = 0.0f;
    float turn_ = 0.0f;
};

}  // namespace vehicle
