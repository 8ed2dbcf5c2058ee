/*
 * Feeds the component's editor fields to its TouchGestures every Update, then lets them act on the
 * Input service.
 */
#include "packages/touch_input/touch_input.h"

#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace touch_input {

void TouchInput::Update() {
    // The fields may be changed by scripts and the automation at any time.
    gestures_.Settings() = TouchGestureSettings{
        .wheelPerPixel = wheelPerPixel,
        .mouseYPerPixel = mouseYPerPixel,
        .deadZonePixels = deadZonePixels,
    };
    gestures_.Apply(Service<engine::Input>());
}

// No Update follows while the component is disabled, so a gesture cut off here would otherwise
// leave the axes overridden and the button held.
void TouchInput::OnDisable() {
    gestures_.Release(Service<engine::Input>());
}

HS_REGISTER_TYPE(TouchInput) {
    type.Field("wheelPerPixel", &TouchInput::wheelPerPixel)
        .Field("mouseYPerPixel", &TouchInput::mouseYPerPixel)
        .Field("deadZonePixels", &TouchInput::deadZonePixels);
}

}  // namespace touch_input
