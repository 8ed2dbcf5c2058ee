#include "packages/touch_input/touch_input.h"

#include "engine/app/engine.h"
#include "engine/core/registry.h"

namespace touch_input {

void TouchInput::Update() {
    // The fields may be changed by scripts and the automation at any time.
    gestures_.Settings() = TouchGestureSettings{
        .wheelPerPixel = wheelPerPixel,
        .mouseYPerPixel = mouseYPerPixel,
        .deadZonePixels = deadZonePixels,
    };
    gestures_.Apply(engine::GetInput());
}

void TouchInput::OnDisable() {
    gestures_.Release(engine::GetInput());
}

HS_REGISTER_TYPE(TouchInput) {
    type.Field("wheelPerPixel", &TouchInput::wheelPerPixel)
        .Field("mouseYPerPixel", &TouchInput::mouseYPerPixel)
        .Field("deadZonePixels", &TouchInput::deadZonePixels);
}

}  // namespace touch_input
