#pragma once
// The vehicle package's settings for the run: the mobile control scheme the on-screen controls
// show and what the player's thumbs ask of the car through them. One per world, among its
// services, made the first time the package asks for it; it lasts as long as the world, so every
// run (and every test) starts from the defaults.
//
//   vehicle::VehicleController::SetMobileController(world, vehicle::MobileController::Joystick);

#include "packages/vehicle/vehicle_controller.h"

namespace engine {
class World;
}

namespace vehicle {

struct VehicleSettings {
    MobileController mobileController = MobileController::TouchScreen;
    ScreenControls screenControls;

    // The world's settings, made on first use.
    static VehicleSettings& Of(engine::World& world);
    // The world's settings if it has any yet, else the defaults.
    static const VehicleSettings& Read(const engine::World& world);
};

}  // namespace vehicle
