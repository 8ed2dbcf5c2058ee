#pragma once
// The touch input package's component: put one in a scene (the orbit camera's object is a good
// home) and two-finger gestures drive the mouse's axes and middle button every frame, as
// touch_gestures.h describes. With no fingers on the screen the mouse works as ever.
//
// Editor fields (registered as "TouchInput"), TouchGestureSettings's:
//   wheelPerPixel   0.01  "Mouse ScrollWheel" per pixel of pinch
//   mouseYPerPixel  1     "Mouse Y" per pixel of two-finger drag
//   deadZonePixels  1     a frame's movement under this reads as none
//
// It works in Update, so the axes are set before any LateUpdate reads them (the cameras);
// a component that reads them in its own Update may see them a frame late. Disabling it hands
// the axes and the button back at once.

#include "engine/core/component.h"
#include "packages/touch_input/touch_gestures.h"

namespace touch_input {

class TouchInput : public engine::Component {
public:
    // ----- Editor fields -----
    float wheelPerPixel = TouchGestureSettings{}.wheelPerPixel;
    float mouseYPerPixel = TouchGestureSettings{}.mouseYPerPixel;
    float deadZonePixels = TouchGestureSettings{}.deadZonePixels;

    // Two fingers were down this frame.
    bool Active() const { return gestures_.Active(); }

    // ----- Lifecycle -----
    void Update() override;
    void OnDisable() override;

private:
    TouchGestures gestures_;
};

}  // namespace touch_input
