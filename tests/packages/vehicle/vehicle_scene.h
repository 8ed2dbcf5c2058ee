#pragma once
// The fixture of the vehicle tests: a headless engine with a flat static ground (200 × 1 × 200,
// its top at y = 0) and cars built in code, as a scene file would build them.

#include <string>

#include "common/engine_fixture.h"
#include "engine/core/math.h"
#include "packages/vehicle/vehicle_controller.h"

namespace vehicle_test {

class VehicleScene : public test::EngineTest {
protected:
    void SetUp() override;

    // A car at `position` (the centre of its body, where the wheels' mounts are), turned
    // `yawDegrees` about up from facing +z: a 1.8 × 0.6 × 4 m box of 800 kg on the default
    // wheels.
    vehicle::VehicleController& BuildCar(const engine::Vector3& position = {0.0f, 1.0f, 0.0f},
                                         float yawDegrees = 0.0f, const std::string& name = "Car");
    // A static box, as scenery: `size` centred at `position`.
    engine::SceneObject& BuildBlock(const std::string& name, const engine::Vector3& position,
                                    const engine::Vector3& size);

    // Runs frames for `seconds` of unscaled time at the fixed frame time.
    void Run(double seconds);
    // Lets a fresh car drop onto its wheels and come to rest.
    void Settle() { Run(2.0); }

    // The player's controls, as the keyboard would hold them.
    void HoldAxes(float horizontal, float vertical);
    void HoldBrake(bool down);

    // The car's velocity in km/h, from its Rigidbody: all of it, and the part in the chassis's
    // own plane (without the part along its up axis).
    static engine::Vector3 VelocityKmh(const vehicle::VehicleController& car);
    static engine::Vector3 PlanarVelocityKmh(const vehicle::VehicleController& car);
};

}  // namespace vehicle_test
