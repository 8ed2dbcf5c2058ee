#pragma once
// Two-finger gestures as the mouse controls the orbit camera reads: pinching is the wheel, a
// two-finger drag is the mouse moving up or down, and two fingers down hold the middle button.
//
//   axis   "Mouse ScrollWheel"  fingers moving apart > 0 (zoom in), together < 0
//   axis   "Mouse Y"            both fingers moving up > 0, down < 0 (pixels, like the mouse)
//   button "Fire3"              held while exactly two fingers are down
//
//   touch_input::TouchGestures gestures;
//   input.BeginFrame();
//   gestures.Apply(input);       // every frame, before anything reads the axes
//
// While exactly two fingers are down the gestures own the two axes (Input::SetAxisValue); a
// frame's movement goes to whichever of pinch and drag is larger, the other reads 0, and
// movement under the dead zone reads 0 for both, because the camera acts on the sign alone and
// a trembling hand must not zoom it. Otherwise the axes are handed back (ClearAxisValue) and
// the wheel, the mouse and its middle button work as ever. One finger is left to the game
// (buttons, steering); three or more are not a gesture. Fingers claimed by a screen control
// (Input::ClaimTouch: the vehicle's pedals and sticks) do not count at all, so a player can
// hold the gas and pinch with two other fingers.
//
// "Fire3" is pressed through Input::SetButtonState, which shows from the next frame: it follows
// the fingers one frame late. So that nothing else tilts the camera in that late frame, the axes
// stay at 0 for one frame after the fingers leave and are handed back after.

#include <string_view>

#include "engine/input/input.h"

namespace touch_input {

struct TouchGestureSettings {
    // "Mouse ScrollWheel" per pixel the distance between the fingers grows: about one wheel
    // notch for 100 pixels of pinch.
    float wheelPerPixel = 0.01f;
    // "Mouse Y" per pixel the fingers' midpoint rises; 1 reads like the mouse itself.
    float mouseYPerPixel = 1.0f;
    // A frame's pinch or drag under this many pixels reads as no movement.
    float deadZonePixels = 1.0f;
};

class TouchGestures {
public:
    static constexpr std::string_view kZoomAxis = "Mouse ScrollWheel";
    static constexpr std::string_view kTiltAxis = "Mouse Y";
    static constexpr std::string_view kHoldButton = "Fire3";

    explicit TouchGestures(TouchGestureSettings settings = {}) : settings_(settings) {}

    // Reads this frame's touches from `input` and sets the axes and the button. Call once a
    // frame, after Input::BeginFrame.
    void Apply(engine::Input& input);
    // Hands the axes back and releases the button at once (the gestures are switched off).
    void Release(engine::Input& input);

    TouchGestureSettings& Settings() { return settings_; }
    // Exactly two fingers were down at the last Apply.
    bool Active() const { return state_ == State::Active; }

private:
    enum class State {
        Idle,       // the axes and the button are the mouse's
        Active,     // two fingers drive them
        Releasing,  // the fingers left; the button's release shows next frame, the axes hold 0
    };

    TouchGestureSettings settings_;
    State state_ = State::Idle;
};

}  // namespace touch_input
