/*
 * Applies a touch-control scheme to the vehicle package and marks it with a tick. A button goes
 * through Choose, which writes the store and applies what it reads back, while Awake applies the
 * stored mode without writing. Both end in SetMobileController, the one place that checks the
 * range.
 */
#include "game/frontend/controlchange.h"

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "packages/vehicle/vehicle_controller.h"

namespace game {
void controlchange::Awake() {
    GetWorld().GetTime().SetTimeScale(1.0f);
    SetMobileController(Service<engine::PrefStore>().GetInt(kSchemeKey));
}

// Sets the value without calling Save; ControlBackground::closeSettings saves the store when the
// settings are closed.
void controlchange::Choose(int mode) {
    engine::PrefStore& prefs = Service<engine::PrefStore>();
    prefs.SetInt(kSchemeKey, mode);
    SetMobileController(prefs.GetInt(kSchemeKey));
}

void controlchange::btn() {
    Choose(1);
}

void controlchange::tilt() {
    Choose(0);
}

void controlchange::steering() {
    Choose(2);
}

void controlchange::joy() {
    Choose(3);
}

void controlchange::SetMobileController(int index) {
    // Tested before the cast because the index can come from the store or straight from a scene
    // call; -1 or 4 returns here with the previous mode and tick still in place.
    if (index < 0 || index > 3) return;
    vehicle::VehicleController::SetMobileController(GetWorld(),
                                                    static_cast<vehicle::MobileController>(index));
    engine::SetActive(touchTick, index == 0);
    engine::SetActive(JoystickTick, index == 3);
    engine::SetActive(steeringTick, index == 2);
    engine::SetActive(btntick, index == 1);
}

HS_REGISTER_TYPE(controlchange) {
    type.Field("btntick", &controlchange::btntick)
        .Field("touchTick", &controlchange::touchTick)
        .Field("steeringTick", &controlchange::steeringTick)
        .Field("JoystickTick", &controlchange::JoystickTick)
        .Method("btn", &controlchange::btn)
        .Method("tilt", &controlchange::tilt)
        .Method("steering", &controlchange::steering)
        .Method("joy", &controlchange::joy)
        .Method("SetMobileController", &controlchange::SetMobileController);
}

}  // namespace game
