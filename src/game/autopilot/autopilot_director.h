#pragma once
// The autopilot switch of soak runs, demos and end-to-end scripts (`autopilot on`, --autopilot):
// while it is on, the player's car (the object tagged "Player" that carries a VehicleController)
// is driven by the vehicle package's bot at the nearest creature, whatever scene is loaded and
// whenever the car is spawned. Switching it off hands the car back to the player's controls.

#include "engine/core/component.h"

namespace engine {
class World;
}

namespace game {

class AutopilotDirector : public engine::Component {
public:
    // Switches the autopilot of `world` for the rest of the run; the director object is made on
    // first use and survives scene loads.
    static void Switch(engine::World& world, bool on);
    static bool IsOn(const engine::World& world);

    void Update() override;

private:
    bool on_ = false;
};

}  // namespace game
