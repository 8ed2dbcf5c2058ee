#pragma once
// The autopilot switch of soak runs, demos and end-to-end scripts (`autopilot on`, --autopilot):
// while it is on, the player's car (the object tagged "Player" that carries a VehicleController)
// is driven by the vehicle package's bot at the nearest creature, whatever scene is loaded and
// whenever the car is spawned. Switching it off hands the car back to the player's controls.

#include "engine/core/component.h"

namespace game {

class AutopilotDirector : public engine::Component {
public:
    // Switches the autopilot for the rest of the run; the director object is made on first use
    // and survives scene loads.
    static void Switch(bool on);
    static bool IsOn();

    void Update() override;

private:
    static bool on_;
};

}  // namespace game
