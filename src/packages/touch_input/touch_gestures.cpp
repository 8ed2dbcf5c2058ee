#include "packages/touch_input/touch_gestures.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace touch_input {
namespace {

bool IsDown(engine::TouchPhase phase) {
    return phase == engine::TouchPhase::Began || phase == engine::TouchPhase::Moved ||
           phase == engine::TouchPhase::Stationary;
}

}  // namespace

void TouchGestures::Apply(engine::Input& input) {
    // The first two fingers that are down, and how many are.
    engine::Touch pair[2];
    int down = 0;
    for (int i = 0; i < input.TouchCount(); ++i) {
        const engine::Touch touch = input.GetTouch(i);
        // Fingers on the on-screen controls steer the car, not the camera.
        if (!IsDown(touch.phase) || touch.claimed) continue;
        if (down < 2) pair[down] = touch;
        ++down;
    }

    if (down != 2) {
        if (state_ == State::Active) {
            // The button lets go next frame; until then the axes must not turn back into the
            // mouse's, which may be moving under the finger that just lifted.
            input.SetAxisValue(kZoomAxis, 0.0f);
            input.SetAxisValue(kTiltAxis, 0.0f);
            input.SetButtonState(kHoldButton, false);
            state_ = State::Releasing;
        } else if (state_ == State::Releasing) {
            input.ClearAxisValue(kZoomAxis);
            input.ClearAxisValue(kTiltAxis);
            state_ = State::Idle;
        }
        return;
    }

    // Where the fingers were last frame (a finger that began this frame has moved by nothing).
    const glm::vec2 before0 = pair[0].position - pair[0].deltaPosition;
    const glm::vec2 before1 = pair[1].position - pair[1].deltaPosition;
    const float spread =
        glm::distance(pair[0].position, pair[1].position) - glm::distance(before0, before1);
    const float rise = 0.5f * (pair[0].deltaPosition.y + pair[1].deltaPosition.y);

    float zoom = 0.0f;
    float tilt = 0.0f;
    if (std::max(std::abs(spread), std::abs(rise)) >= settings_.deadZonePixels) {
        if (std::abs(spread) >= std::abs(rise)) {
            zoom = spread * settings_.wheelPerPixel;
        } else {
            tilt = rise * settings_.mouseYPerPixel;
        }
    }
    input.SetAxisValue(kZoomAxis, zoom);
    input.SetAxisValue(kTiltAxis, tilt);
    if (state_ != State::Active) input.SetButtonState(kHoldButton, true);
    state_ = State::Active;
}

void TouchGestures::Release(engine::Input& input) {
    if (state_ == State::Idle) return;
    input.ClearAxisValue(kZoomAxis);
    input.ClearAxisValue(kTiltAxis);
    if (state_ == State::Active) input.SetButtonState(kHoldButton, false);
    state_ = State::Idle;
}

}  // namespace touch_input
