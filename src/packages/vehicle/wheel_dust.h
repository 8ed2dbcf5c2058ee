#pragma once
// What the car's wheels throw up: its `dust` emitter (a child at the rear) puffs more the faster
// the car goes and stops below `minimumSpeed`. The dust takes the colour of the ground under the
// car, looked at twice a second, so the same car raises sand on the dry map and snow on the snowy
// one.
//
//   {"type": "WheelDust", "fields": {"dust": {"ref": "dust", "component": "ParticleEmitter"}}}

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/particle_emitter.h"

namespace vehicle {

class VehicleController;

class WheelDust : public engine::Component {
public:
    engine::Ref<engine::ParticleEmitter> dust;
    float ratePerKmh = 0.6f;    // particles a second for each km/h
    float minimumSpeed = 8.0f;  // km/h

    void Start() override;
    void Update() override;

private:
    void TakeTheGroundsColour();

    engine::Ref<VehicleController> car_;
    float nextLook_ = 0.0f;  // seconds of game time to the next look at the ground
};

}  // namespace vehicle
