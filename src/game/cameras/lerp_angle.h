#pragma once
// Turning from one heading towards another by a fraction, always the shorter way round: the
// follow cameras swing after the player's heading with it, so that a heading that crosses 0
// (350 to 10) turns the camera by 20 degrees through 0 rather than by 340 the long way.

#include <algorithm>

#include "engine/core/math.h"

namespace game {

// `from` plus the fraction `t` (clamped to 0..1) of the shortest turn from `from` to `to`, in
// degrees. The result is not wrapped: LerpAngle(350, 10, 0.5) is 360.
inline float LerpAngle(float from, float to, float t) {
    float turn = engine::WrapDegrees(to - from);
    if (turn > 180.0f) turn -= 360.0f;
    return from + std::clamp(t, 0.0f, 1.0f) * turn;
}

}  // namespace game
