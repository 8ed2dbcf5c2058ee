#pragma once
// The car's engine as the player hears it: the AudioSource on the car's object loops the
// "engine" hum, and this component tunes it every frame from the VehicleController beside it.
// The pitch climbs with speed towards `topPitch` at the car's maxSpeed and jumps a little
// with the pedal; the hum is louder under load than while coasting. Both glide towards their
// targets (`response` per second), so a gear of pedal taps does not crackle.
//
//   {"type": "AudioSource", "fields": {"clip": "engine", "loop": true}},
//   {"type": "EngineSound"}
//
// The hum starts with the car and stands still with the game: the component makes its source
// loop and pause with the clock (audio_source.h), so it is silent behind the pause dialog and
// the game over and back when play goes on. A car without an AudioSource or a
// VehicleController makes no sound and says so once.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
}

namespace vehicle {

class VehicleController;

class EngineSound : public engine::Component {
public:
    // ----- Editor fields -----
    float idlePitch = 0.8f;      // standing still
    float topPitch = 2.0f;       // at the car's maxSpeed
    float throttlePitch = 0.2f;  // added at full pedal, forward or back
    float idleVolume = 0.35f;    // coasting
    float loadVolume = 0.75f;    // at full pedal
    float response = 6.0f;       // how fast pitch and volume follow, per second

    void Start() override;
    void Update() override;

    // What the pitch and the volume glide towards for this speed (km/h) and pedal.
    float TargetPitch(float speed, float throttle, float maxSpeed) const;
    float TargetVolume(float throttle) const;

private:
    engine::Ref<engine::AudioSource> source_;
    engine::Ref<VehicleController> car_;
    bool ready_ = false;
};

}  // namespace vehicle
